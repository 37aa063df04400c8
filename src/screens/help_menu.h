// The help menu under the menu bar's Help item: Credits (the title screen), Instructions,
// Read Manual and Progress.
#pragma once

#include <filesystem>
#include <string_view>

#include "console/console.h"
#include "ui/commands.h"

// The entries of the menu, one row each in its box.
int help_entry_count();

// Runs the menu in the Help box already drawn on the popup page until a key closes it
// (Esc, Left, Right, F1, F2, F4, F5, F6 or F8), and returns that key. Read Manual shows
// `manual_file`; Credits shows the title with `items_line` as its last line; Progress sums
// up the learner's record `record_file`.
Command help_menu(Console& con, const std::filesystem::path& manual_file,
                  std::string_view items_line, const std::filesystem::path& record_file);
