/*
 * Draws text into in-memory pages of cells and hands the visible page to a backend, which also
 * supplies keys, the bell, time and sleep. Writing goes to the active page at the print position
 * and in the current colours, and only sets a flag when that page is also the visible one. The
 * screen itself changes in present(), which get_key, wait_key and pause call first, so the user
 * sees pending output before the program waits.
 */
#include "console/console.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

Cell& cell(Console& con, int row, int col) {
    return con.pages[con.active_page][(row - 1) * kCols + (col - 1)];
}

void touched(Console& con) {
    if (con.active_page == con.visible_page) con.visible_changed = true;
}

// Rows 1-24 move up by one; row 24 becomes blank in the current colour.
void scroll_window(Console& con) {
    Page& page = con.pages[con.active_page];
    // A forward copy is right for these overlapping ranges, as the destination starts before the
    // source. Row 25 is left alone.
    std::copy(page.begin() + kCols, page.begin() + 24 * kCols, page.begin());
    std::fill(page.begin() + 23 * kCols, page.begin() + 24 * kCols,
              Cell{' ', static_cast<unsigned char>(con.fg), static_cast<unsigned char>(con.bg)});
}

int clamp_page(int page) {
    return std::clamp(page, 0, kPageCount - 1);
}

std::uint64_t next_random(std::uint64_t& state) {
    // splitmix64: small, fast and well mixed for a drill's draws.
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

void clear_screen(Console& con) {
    con.pages[con.active_page].fill(
        Cell{' ', static_cast<unsigned char>(con.fg), static_cast<unsigned char>(con.bg)});
    con.row = 1;
    con.col = 1;
    touched(con);
}

void locate(Console& con, int row, int col) {
    con.row = std::clamp(row, 1, kRows);
    con.col = std::clamp(col, 1, kCols);
}

void set_color(Console& con, int fg, int bg) {
    con.fg = std::clamp(fg, 0, 31);
    con.bg = std::clamp(bg, 0, 7);
}

// Writing in column 80 leaves the column at 81, so further characters are dropped, not wrapped,
// until put_line or locate moves it back.
void put_text(Console& con, std::string_view text) {
    for (char c : text) {
        if (con.col > kCols) break;  // nothing is written past column 80
        cell(con, con.row, con.col) =
            Cell{static_cast<unsigned char>(c), static_cast<unsigned char>(con.fg),
                 static_cast<unsigned char>(con.bg)};
        ++con.col;
    }
    if (!text.empty()) touched(con);
}

void put_line(Console& con, std::string_view text) {
    put_text(con, text);
    con.col = 1;
    // From row 24 the window scrolls and the row stays 24; on row 25 only the column is reset, so
    // a bottom line never scrolls the page.
    if (con.row < 24) {
        ++con.row;
    } else if (con.row == 24) {
        scroll_window(con);
        touched(con);
    }
}

void put_number(Console& con, double x) {
    put_text(con, number_text(x));
}

int cursor_column(const Console& con) {
    return con.col;
}

void set_pages(Console& con, int active, int visible) {
    con.active_page = clamp_page(active);
    int shown = clamp_page(visible);
    // A new active page alone changes nothing on screen, so only a switch of the visible page asks
    // for a redraw.
    if (shown != con.visible_page) con.visible_changed = true;
    con.visible_page = shown;
}

void copy_page(Console& con, int src, int dst) {
    src = clamp_page(src);
    dst = clamp_page(dst);
    con.pages[dst] = con.pages[src];
    if (dst == con.visible_page) con.visible_changed = true;
}

void place_cursor(Console& con, int row, int col) {
    con.cursor_spot = {std::clamp(row, 1, kRows), std::clamp(col, 1, kCols)};
}

void hide_cursor(Console& con) {
    con.cursor_spot = {};
}

void present(Console& con) {
    if (con.backend == nullptr) return;
    // The cursor is compared separately because place_cursor and hide_cursor do not set the flag.
    if (!con.visible_changed && con.cursor_spot == con.shown_cursor) return;
    con.backend->show(con.pages[con.visible_page], con.cursor_spot);
    con.visible_changed = false;
    con.shown_cursor = con.cursor_spot;
}

std::string poll_key(Console& con) {
    return con.backend->take_key();
}

std::string get_key(Console& con) {
    present(con);
    for (;;) {
        // The queue is tried before waiting, since wait_for_key ignores keys already there and
        // would block despite one.
        std::string key = con.backend->take_key();
        if (!key.empty()) return key;
        con.backend->wait_for_key(-1);
    }
}

bool wait_key(Console& con, double seconds) {
    present(con);
    // Zero seconds or less means no limit, which the backend takes as a negative number.
    return con.backend->wait_for_key(seconds > 0 ? seconds : -1);
}

void flush_keys(Console& con) {
    while (!poll_key(con).empty()) {
    }
}

void pause(Console& con, double seconds) {
    present(con);
    con.backend->sleep(seconds);
}

void beep(Console& con) {
    con.backend->bell();
}

double seconds_since_midnight(Console& con) {
    return con.backend->clock_seconds();
}

std::string time_of_day(Console& con) {
    // The clock never reads below zero, so the cast is the whole seconds.
    long total = static_cast<long>(seconds_since_midnight(con)) % 86400;
    char text[16];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", total / 3600, total / 60 % 60,
                  total % 60);
    return text;
}

void seed_random(Console& con, double seed) {
    std::uint64_t bits;
    // The seed's bit pattern is the state, so fractions count too and equal seeds repeat the same
    // draws.
    std::memcpy(&bits, &seed, sizeof bits);
    con.random_state = bits;
    next_random(con.random_state);
}

double random_unit(Console& con) {
    // The top 53 bits fill a double's precision exactly, giving a result from 0 up to but not
    // including 1.
    return static_cast<double>(next_random(con.random_state) >> 11) * 0x1.0p-53;
}

std::string text_at(const Console& con, int page, int row, int col, int length) {
    std::string text;
    // A stretch running past column 80 is cut there, so the result can be shorter than `length`.
    for (int c = col; c < col + length && c <= kCols; ++c)
        text.push_back(static_cast<char>(cell_at(con, page, row, c).ch));
    return text;
}
