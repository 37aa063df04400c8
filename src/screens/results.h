// The results screen at the end of a session, and the grades it shows.
#pragma once

#include <string_view>

#include "console/console.h"
#include "record/grades.h"

// Shows the session's grades over the drill page, and `record_note` (why the learner's
// record was not written) when there is one. Keys typed before the box appears are
// dropped; the next key pressed closes it and is taken.
void show_results(Console& con, int correct_keys, int total_keys, int perfect_items,
                  int question_number, std::string_view record_note = {});
