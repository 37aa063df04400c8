/*
 * Paints the drill page at fixed rows and columns counted from 1; whatever is written later covers
 * what was there. draw_drill_screen lays the whole background, and the boxes and panels go over
 * it. draw_sentence_frame blanks its inside, so draw_voice_panels has to come after it. Line
 * characters are converted to CP437 before they are repeated, so each fills one column.
 */
#include "ui/drill_frame.h"

#include "base/cp437.h"
#include "ui/commands.h"
#include "ui/overlay.h"

namespace {

const std::string kShade = cp437("▒");
// Row 1 of the drill: the label of each key of the menu bar at its column.
std::string key_bar() {
    // Each label replaces as many blanks as it is long, so the bar stays kCols wide while the
    // labels fit; column 1 is index 0.
    std::string bar(kCols, ' ');
    for (const MenuKey& key : menu_keys()) {
        const std::string label = key.label;
        bar.replace(static_cast<size_t>(key.label_column - 1), label.size(), label);
    }
    return bar;
}

// Writes `count` blanks at (row, 1 or col) in the current colour, with or without a line end.
void blank_run(Console& con, int row, int col, int count, bool line_end) {
    locate(con, row, col);
    // The count must not be negative: it becomes an unsigned string size.
    std::string blanks(count, ' ');
    if (line_end)
        put_line(con, blanks);
    else
        put_text(con, blanks);
}

}  // namespace

std::string repeated(std::string_view text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += text;
    return out;
}

namespace {

// One row of a box from column `col`: left corner, `fill_count` fills, right corner.
void put_box_row(Console& con, int row, int col, std::string_view left, std::string_view fill,
                 int fill_count, std::string_view right) {
    locate(con, row, col);
    put_text(con, cp437(left));
    put_text(con, repeated(cp437(fill), fill_count));
    put_text(con, cp437(right));
}

}  // namespace

// The rows between the edges are written as blanks, so a box wipes what lay inside it and its
// contents go in afterwards.
void draw_box(Console& con, int top, int bottom, int col, int inner, FrameLines lines) {
    bool single = lines == FrameLines::single;
    put_box_row(con, top, col, single ? "┌" : "╔", single ? "─" : "═", inner, single ? "┐" : "╗");
    for (int row = top + 1; row < bottom; ++row)
        put_box_row(con, row, col, single ? "│" : "║", " ", inner, single ? "│" : "║");
    put_box_row(con, bottom, col, single ? "└" : "╚", single ? "─" : "═", inner,
                single ? "┘" : "╝");
}

// With col 2 and inner 74, the margins fall on columns 2 and 79, the lines on 3 and 78, and the
// inside on 4 to 77.
void draw_frame(Console& con, int top, int bottom, int col, int inner, FrameLines lines) {
    for (int row = top; row <= bottom; ++row) {
        locate(con, row, col);
        put_text(con, " ");
        locate(con, row, col + inner + 3);
        put_text(con, " ");
    }
    draw_box(con, top, bottom, col + 1, inner, lines);
}

void draw_drill_screen(Console& con) {
    // Drawing goes to the drill page while the popup page is shown, so the half-drawn screen stays
    // out of sight until the last call.
    set_pages(con, kDrillPage, kPopupPage);
    set_color(con, ColorRole::blank_screen);
    clear_screen(con);
    locate(con, 1, 1);
    set_color(con, ColorRole::key_bar);
    put_text(con, key_bar());
    set_color(con, ColorRole::shade);
    for (int row = 2; row <= 20; ++row) {
        for (int col = 1; col <= 80; ++col) {
            locate(con, row, col);
            put_text(con, kShade);
        }
    }
    // The legend overwrites the shading, so it must follow it; both of its rows are 13 columns
    // wide.
    set_color(con, ColorRole::legend);
    locate(con, 2, 1);
    put_line(con, " f10  Answer ");
    locate(con, 3, 1);
    set_color(con, ColorRole::legend_key);
    put_text(con, " ESC  ");
    set_color(con, ColorRole::legend);
    put_line(con, "Exit   ");
    set_color(con, ColorRole::message_row);
    blank_run(con, 21, 1, 80, true);
    set_color(con, ColorRole::band);
    blank_run(con, 22, 1, 80, true);
    blank_run(con, 23, 1, 80, true);
    blank_run(con, 24, 1, 80, false);
    blank_run(con, 25, 1, 80, false);
    set_pages(con, kDrillPage, kDrillPage);
}

void draw_sentence_frame(Console& con) {
    set_color(con, ColorRole::frame);
    draw_frame(con, 7, 19, 2, 74, FrameLines::double_);
    locate(con, 13, 4);
    // Fills the frame's inside, columns 4 to 77, and has to follow draw_frame, which blanks this
    // row.
    put_text(con, repeated(cp437("═"), 74));
}

void draw_voice_panels(Console& con) {
    set_color(con, ColorRole::active_panel);
    for (int row = 8; row <= 12; ++row) blank_run(con, row, 5, 72, true);
    for (int row : {8, 12}) {
        for (int col : {5, 71}) {
            locate(con, row, col);
            put_text(con, "ACTIVE");
        }
    }
    set_color(con, ColorRole::rodizav_panel);
    for (int row = 14; row <= 18; ++row) blank_run(con, row, 5, 72, true);
    for (int row : {14, 18}) {
        // RODIZAV is one letter longer than ACTIVE, so it starts at 70 instead of 71; both end at
        // column 76, the panel's last.
        for (int col : {5, 70}) {
            locate(con, row, col);
            put_text(con, "RODIZAV");
        }
    }
    set_color(con, ColorRole::message_row);
    blank_run(con, 21, 1, 80, true);
    set_color(con, ColorRole::band);
    for (int row = 22; row <= 25; ++row) blank_run(con, row, 1, 80, row < 24);
}

void draw_question_box(Console& con, int n) {
    set_color(con, ColorRole::frame);
    draw_frame(con, 4, 6, 2, 4, FrameLines::double_);
    set_color(con, ColorRole::frame_text);
    // A one-digit number starts one column later, so 7 lines up with the units of 12.
    locate(con, 5, n < 10 ? 5 : 4);
    put_number(con, n);
    put_line(con, "");
}

void press_esc_hint(Console& con) {
    set_color(con, ColorRole::message_row);
    locate(con, 21, 30);
    put_line(con, " Press {ESC} to exit ");
}

void draw_clock_box(Console& con, bool show) {
    if (show) {
        set_color(con, ColorRole::clock);
        // The box with its margins spans columns 69 to 79, the same 11 columns the shading below
        // covers.
        draw_frame(con, 3, 5, 69, 7, FrameLines::double_);
        locate(con, 4, 72);
        put_line(con, time_of_day(con).substr(0, 5));
    } else {
        set_color(con, ColorRole::shade);
        for (int row = 3; row <= 5; ++row) {
            locate(con, row, 69);
            put_text(con, repeated(kShade, 11));
        }
    }
    set_color(con, ColorRole::message_row);
}
