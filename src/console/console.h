// The text console: four pages of 25 x 80 cells, a cursor, a colour, the keyboard,
// the bell, the clock and a random generator. All drawing goes through here; only
// the back-end knows what is behind it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/number_text.h"
#include "console/backend.h"

struct Console {
    std::array<Page, kPageCount> pages{};  // the four screen pages
    int active_page = 0;                   // page that output goes to
    int visible_page = 0;                  // page the back-end shows
    int row = 1;                           // cursor row 1-25
    int col = 1;                           // cursor column 1-80; 81 right after column 80
    int fg = 7;                            // colour of later output
    int bg = 0;
    bool visible_changed = true;     // visible page differs from what the back-end shows
    CursorSpot cursor_spot{};        // the terminal cursor the learner sees (row 0: hidden)
    CursorSpot shown_cursor{};       // the cursor the back-end shows now
    std::uint64_t random_state = 0;  // state of the random generator
    Backend* backend = nullptr;      // where pages, keys, time and bell come from
};

// Drawing on the active page.
void clear_screen(Console& con);
void locate(Console& con, int row, int col);
void set_color(Console& con, int fg, int bg);
void put_text(Console& con, std::string_view text);
void put_line(Console& con, std::string_view text);
void put_number(Console& con, double x);
int cursor_column(const Console& con);
void set_pages(Console& con, int active, int visible);
void copy_page(Console& con, int src, int dst);

// The terminal's cursor, which the learner sees, apart from where output goes: shown on a
// cell of the visible page, or hidden (as it is at the start).
void place_cursor(Console& con, int row, int col);
void hide_cursor(Console& con);

// Keyboard. poll_key never waits; get_key blocks until a key arrives and takes it;
// wait_key returns at the next new key press or after `seconds` (0: no limit), takes no
// key, and tells whether a key press ended it.
std::string poll_key(Console& con);
std::string get_key(Console& con);
bool wait_key(Console& con, double seconds);
// Drops every waiting key.
void flush_keys(Console& con);
// Sleeps, with the screen brought up to date first.
void pause(Console& con, double seconds);

void beep(Console& con);
std::string time_of_day(Console& con);
double seconds_since_midnight(Console& con);
void seed_random(Console& con, double seed);
double random_unit(Console& con);

// Hands the visible page and the cursor to the back-end if either changed since they were
// last shown.
void present(Console& con);

// Cell of a page at a 1-based row and column.
inline const Cell& cell_at(const Console& con, int page, int row, int col) {
    return con.pages[page][(row - 1) * kCols + (col - 1)];
}
// Text of a page from a 1-based row and column, as CP437.
std::string text_at(const Console& con, int page, int row, int col, int length);
