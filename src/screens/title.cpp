#include "screens/title.h"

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

void put_at(Console& con, const TitleLine& line) {
    set_color(con, line.color);
    locate(con, line.row, line.col);
    put_text(con, line.text);
}

}  // namespace

void show_title(Console& con) {
    Overlay title(con, kDrillPage, kTitlePage);
    set_color(con, ColorRole::frame);
    draw_frame(con, 7, 19, 2, 74, FrameLines::double_);
    for (const auto& line : kLines) put_at(con, line);
    set_color(con, ColorRole::notice);
    for (int row = 14; row <= 18; ++row) {
        locate(con, row, 5);
        put_text(con, std::string(40, ' '));
    }
    for (const auto& line : kNotice) put_at(con, line);
    set_color(con, ColorRole::message_row);
    locate(con, 21, 26);
    put_text(con, " Press any key to continue ");
    title.show();
    wait_key(con, 0);
    set_color(con, ColorRole::message_row);
}
