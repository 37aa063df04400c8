// The manual viewer: the manual text in a framed window of 18 lines, moved line by line
// or page by page, with a help box and a credits box.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "console/console.h"
#include "ui/commands.h"

constexpr int kManualCapacity = 600;  // lines of the file that are kept
constexpr int kManualWidth = 96;      // characters kept of each line
constexpr int kWindowLines = 18;      // lines in the window; also the page size

struct ManualView {
    std::vector<std::string> manual_lines;  // [i] line i (1-based), kManualWidth CP437 chars
    int line_count = 1;                     // lines read, 1..kManualCapacity
    int lines_above = 0;                    // manual lines above the window
};

// Reads the manual, its first megabyte at most (a longer file ends in a line saying the
// rest is left out). A tab becomes blanks up to the next multiple of 8 and any other
// control character its visible glyph; UTF-8 text is converted (a byte-order mark at its
// start skipped), anything else taken as CP437. A file that cannot be read shows one line
// saying why; an empty one, a blank line.
ManualView read_manual(const std::filesystem::path& file);

// The line at the top of the window, `lines_above`, after a command; one that moves
// nothing leaves it where it is.
int move_window(const ManualView& view, CommandKind command);

// The position indicator's text: page of the window's top line, a colon, its line there.
std::string position_text(const ManualView& view);

// Runs the viewer on the viewer page (its boxes on the top page) until Esc; returns with
// the popup page active and visible. The drill and popup pages are left untouched.
void show_manual(Console& con, const std::filesystem::path& file);

// The two boxes over the viewer.
void show_manual_help(Console& con);
void show_manual_credits(Console& con);
