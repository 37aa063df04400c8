// The results screen at the end of a session.
#pragma once

#include "console/console.h"

// Shows the session's results over the drill page and waits for a key, which it takes.
void show_results(Console& con, int correct_keys, int total_keys, int perfect_items,
                  int question_number);
