// The manual viewer: the manual text in a framed window of 18 lines, moved line by line
// or page by page, with a help box and a credits box.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "ui/commands.h"

constexpr int kManualWidth = 96;  // characters kept of each line
constexpr int kWindowLines = 18;  // lines in the window; also the page size

// The lines are kept one after another in one text, so that a megabyte of short lines
// costs a few bytes of bookkeeping per line rather than a string each.
struct ManualView {
    std::string text;                   // every line read, CP437, at most kManualWidth each
    std::vector<uint32_t> line_starts;  // [i] where line i (from 1) starts in `text`; one more
                                        // entry, past the last line, ends it
    int lines_above = 0;                // manual lines above the window
};

// Lines read, 1 or more.
inline int line_count(const ManualView& view) {
    return static_cast<int>(view.line_starts.size()) - 2;
}

// Line i (1..line_count) without blanks added.
inline std::string_view manual_line(const ManualView& view, int i) {
    const size_t at = static_cast<size_t>(i);
    return std::string_view(view.text).substr(view.line_starts[at],
                                              view.line_starts[at + 1] - view.line_starts[at]);
}

// Reads the manual, every line of its first megabyte (a longer file ends in a line saying
// the rest is left out). A tab becomes blanks up to the next multiple of 8 and any other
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
