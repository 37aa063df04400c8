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
    if (con.row < 24) {
        ++con.row;
    } else if (con.row == 24) {
        scroll_window(con);
        touched(con);
    }
}

namespace {

// The shortest decimal digits that read back as `value` (a positive float), and the power
// of ten of the first: 0.0625 is "625" with -2. Found with the C library's own printing and
// reading rather than std::to_chars, whose float form would load the maths library into
// every start for this one call.
void shortest_digits(float value, std::string& digits, int& exponent) {
    char text[32];
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(text, sizeof text, "%.*e", precision - 1, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    const char* e = std::strchr(text, 'e');
    digits.clear();
    for (const char* c = text; c < e; ++c)
        if (*c != '.') digits += *c;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    exponent = std::atoi(e + 1);
}

}  // namespace

std::string number_text(double x) {
    float value = static_cast<float>(x);
    std::string text = value < 0 ? "-" : " ";
    value = std::fabs(value);
    if (std::isnan(value)) return text + "nan ";
    if (std::isinf(value)) return text + "inf ";
    if (value == 0) return text + "0 ";
    std::string digits;
    int exponent = 0;
    shortest_digits(value, digits, exponent);
    const int count = static_cast<int>(digits.size());
    // The fixed form, unless the scientific one is shorter (as the shortest form of
    // std::to_chars chooses), with no zero before the point of a value below one.
    std::string fixed;
    if (exponent >= count - 1) {
        // A whole number in the fixed form shows all its digits, as printf does.
        char whole[64];
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(value));
        fixed = whole;
    } else if (exponent >= 0) {
        fixed = digits.substr(0, static_cast<size_t>(exponent + 1)) + "." +
                digits.substr(static_cast<size_t>(exponent + 1));
    } else {
        fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    char power[16];
    std::snprintf(power, sizeof power, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    const std::string scientific =
        digits.substr(0, 1) + (count > 1 ? "." + digits.substr(1) : "") + power;
    std::string body = fixed.size() <= scientific.size() ? fixed : scientific;
    if (body.size() > 1 && body[0] == '0' && body[1] == '.') body.erase(0, 1);
    return text + body + " ";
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
        std::string key = con.backend->take_key();
        if (!key.empty()) return key;
        con.backend->wait_for_key(-1);
    }
}

bool wait_key(Console& con, double seconds) {
    present(con);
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
    std::memcpy(&bits, &seed, sizeof bits);
    con.random_state = bits;
    next_random(con.random_state);
}

double random_unit(Console& con) {
    return static_cast<double>(next_random(con.random_state) >> 11) * 0x1.0p-53;
}

std::string text_at(const Console& con, int page, int row, int col, int length) {
    std::string text;
    for (int c = col; c < col + length && c <= kCols; ++c)
        text.push_back(static_cast<char>(cell_at(con, page, row, c).ch));
    return text;
}
