// The Progress page of the help menu: the final grades of the last sessions as a bar
// chart, and each tense's share of right keystrokes as a bar, from the learner's record.
#pragma once

#include <ctime>
#include <filesystem>

#include "console/console.h"

// Reads the record `record_file` as it stands at `now` and shows what it holds over a copy
// of the popup page, until a key is pressed (the key is not taken); returns with the pages
// as it found them. A record not there yet, or a file that is no record, is said on the
// page instead.
void show_progress(Console& con, const std::filesystem::path& record_file, std::time_t now);
