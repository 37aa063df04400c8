// A small program on the real terminal back-end for the end-to-end tests: it shows every
// key the back-end decodes, so a test can check what becomes of the bytes a terminal
// sends, and a strip of all colours, so a test can check how they reach the terminal.
//
//   key_probe             key k in hex on row 1 + (k - 1) % 23, "keys: N" on row 24
//                         (curses sends rows top to bottom, so the count comes last),
//                         row 25 the colour strip
//   key_probe --one-cell  a blue page; each typed character lands in row 12, column 40
//                         and nothing else changes (the cost of a one-cell update)
#include <cstdio>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/terminal_backend.h"
#include "ui/terminal_look.h"

namespace {

std::string hex_of(const std::string& key) {
    std::string out;
    char byte[4];
    for (unsigned char c : key) {
        std::snprintf(byte, sizeof byte, "%02x ", c);
        out += byte;
    }
    return out;
}

// Foregrounds 0-15 on contrasting backgrounds, backgrounds 0-7, then a blinking yellow.
void draw_colour_strip(Console& con) {
    locate(con, 25, 1);
    for (int fg = 0; fg < 16; ++fg) {
        set_color(con, fg, 7 - (fg & 7));
        put_text(con, "#");
    }
    for (int bg = 0; bg < 8; ++bg) {
        set_color(con, 15, bg);
        put_text(con, "#");
    }
    set_color(con, 16 + 14, 1);
    put_text(con, "#");
}

[[noreturn]] void list_keys(Console& con) {
    set_color(con, 15, 1);
    clear_screen(con);
    draw_colour_strip(con);
    for (long count = 1;; ++count) {
        set_color(con, 14, 1);
        locate(con, 24, 1);
        put_text(con, "keys: " + std::to_string(count - 1) + "   ");
        std::string key = get_key(con);
        set_color(con, 15, 1);
        locate(con, 1 + static_cast<int>((count - 1) % 23), 1);
        put_text(con, hex_of(key) + "        ");
    }
}

[[noreturn]] void one_cell(Console& con) {
    set_color(con, 15, 1);
    clear_screen(con);
    for (;;) {
        std::string key = get_key(con);
        if (key.size() != 1) continue;
        locate(con, 12, 40);
        put_text(con, key);
    }
}

}  // namespace

int main(int argc, char** argv) {
    TerminalBackend terminal(terminal_look());  // the drill's colours and size request
    Console con;
    con.backend = &terminal;
    try {
        if (argc > 1 && std::string_view(argv[1]) == "--one-cell") one_cell(con);
        list_keys(con);
    } catch (const TerminalGone& gone) {
        terminal.end();
        return 128 + gone.signal_number;
    }
}
