// The results screen at the end of a session, and the grades it shows.
#pragma once

#include "console/console.h"
#include "record/grades.h"

// Shows the session's grades over the drill page. Keys typed before the box appears are
// dropped; the next key pressed closes it and is taken.
void show_results(Console& con, int correct_keys, int total_keys, int perfect_items,
                  int question_number);
