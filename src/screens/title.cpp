#include "screens/title.h"

#include <algorithm>

#include "base/cp437.h"
#include "ui/drill_frame.h"
#include "ui/overlay.h"

namespace {

struct TitleLine {
    int row, col;
    ColorRole color;
    const char* text;
};

constexpr TitleLine kLines[] = {
    {9, 8, ColorRole::title, "SatzWandlerei"},
    {11, 8, ColorRole::title, "II. Active / Rodizav Voice "},
    {15, 50, ColorRole::title, "Satzwandlerei team"},
    {16, 50, ColorRole::title, "(c) 2026"},
    {17, 50, ColorRole::title, "All rights reserved."},
};

// The terminal library the program is built on, with its holders and licence.
constexpr TitleLine kNotice[] = {
    {15, 10, ColorRole::notice_text, "Built on ncurses (MIT/X11)"},
    {16, 10, ColorRole::notice_text, "(c) 1998-2018 FSF, Inc. and"},
    {17, 10, ColorRole::notice_text, "1996-2021 Thomas E. Dickey"},
};

// The items line goes under the credits, up to the blank before the frame.
constexpr int kItemsRow = 18;
constexpr int kItemsColumn = 50;
constexpr size_t kItemsWidth = 27;   // columns 50 to 76
constexpr size_t kReviewWidth = 35;  // columns 42 to 76, under the notice
constexpr size_t kNameTail = 4;      // characters a cut name keeps of its end: ".txt"

// `name`, cut to `room` characters in its middle, keeping its start and its last
// kNameTail characters (the extension that says what it is) on either side of a "~".
std::string cut_name(const std::string& name, size_t room) {
    if (name.size() <= room) return name;
    const size_t tail = std::min(kNameTail, room / 2);
    return name.substr(0, room - tail - 1) + "~" + name.substr(name.size() - tail);
}

void put_at(Console& con, const TitleLine& line) {
    set_color(con, line.color);
    locate(con, line.row, line.col);
    put_text(con, line.text);
}

}  // namespace

std::string items_in_use(int item_count, const std::filesystem::path& file) {
    if (file.empty()) return std::to_string(item_count) + " built-in items";
    const std::string words = std::to_string(item_count) + " items from ";
    // cp437() gives "?" for every character without a glyph: the C0 and C1 controls,
    // DEL, bidi overrides, and bytes that are no UTF-8. No control byte reaches the screen.
    const std::string name = cp437(file.filename().string());
    return words + cut_name(name, kItemsWidth - words.size());
}

void show_title(Console& con, std::string_view items_line, std::string_view review_line) {
    Overlay title(con, kDrillPage, kTitlePage);
    set_color(con, ColorRole::frame);
    // A review session's line takes one more row, under the items line.
    draw_frame(con, 7, review_line.empty() ? 19 : 20, 2, 74, FrameLines::double_);
    for (const auto& line : kLines) put_at(con, line);
    set_color(con, ColorRole::notice);
    for (int row = 14; row <= 18; ++row) {
        locate(con, row, 5);
        put_text(con, std::string(40, ' '));
    }
    for (const auto& line : kNotice) put_at(con, line);
    set_color(con, ColorRole::title);
    locate(con, kItemsRow, kItemsColumn);
    put_text(con, items_line.substr(0, kItemsWidth));
    if (!review_line.empty()) {
        // Ended where the items line may end: it reaches further left, below the notice.
        const std::string_view line = review_line.substr(0, kReviewWidth);
        locate(con, kItemsRow + 1,
               kItemsColumn + static_cast<int>(kItemsWidth) - static_cast<int>(line.size()));
        put_text(con, line);
    }
    set_color(con, ColorRole::message_row);
    locate(con, 21, 26);
    put_text(con, " Press any key to continue ");
    title.show();
    wait_key(con, 0);
    set_color(con, ColorRole::message_row);
}
