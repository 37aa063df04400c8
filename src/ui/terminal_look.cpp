#include "ui/terminal_look.h"

#include <cstdio>

#include "ui/colors.h"

namespace {

// The request shown while the window is below 80 x 25. A window one row short (most
// terminals open with 24 rows) is told how to get that row.
std::vector<std::string> size_request(int rows, int cols) {
    char sizes[64];
    std::snprintf(sizes, sizeof sizes, "needs %d x %d, this window is %d x %d", kCols, kRows, cols,
                  rows);
    std::vector<std::string> lines = {"Satzwandlerei", sizes, ""};
    if (rows == kRows - 1 && cols >= kCols) {
        lines.insert(lines.end(), {"Please make the window one row taller:",
                                   "drag its lower edge down by one row,",
                                   "or set 25 rows in the terminal's preferences."});
    } else {
        lines.push_back("Please make the window larger.");
    }
    lines.push_back("The drill goes on as soon as it fits.");
    return lines;
}

}  // namespace

// The main colours are the passive sentence's, where the learner types by default; both
// panels highlight their words in the same yellow.
TerminalLook terminal_look() {
    const ColorPair main = color_pair(ColorRole::rodizav_words);
    return {main.fg, main.bg, color_pair(ColorRole::rodizav_highlight).fg, size_request};
}
