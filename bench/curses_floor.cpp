// The floors a key is measured against: the least a program can do for a key on a
// terminal, written three ways.
//
//   curses_floor --pair1  a minimal curses program: a blue page, and each typed character
//                         drawn in row 12, column 40, in colour pair 1 (white on blue)
//   curses_floor --pair0  the same with white on blue as the default colours, so the cell
//                         is drawn in colour pair 0 and needs no colour sequence
//   curses_floor --locale the same as --pair1 with the character set of the user's locale,
//                         as a curses program that draws umlauts and box lines must set it
//   curses_floor --raw    no curses: the terminal in raw mode, and for each key a poll, a
//                         read and one write of the bytes the curses program sends
//
// It is a C++ program as the drill is (its mode a std::string), so that linked as the drill
// is it loads the same shared libraries, the C++ library among them, at its start.
#include <curses.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstring>
#include <string>

namespace {

int minimal_curses(bool pair0) {
    initscr();
    cbreak();
    noecho();
    curs_set(0);
    start_color();
    if (pair0) {
        assume_default_colors(COLOR_WHITE, COLOR_BLUE);
    } else {
        init_pair(1, COLOR_WHITE, COLOR_BLUE);
        bkgdset(' ' | COLOR_PAIR(1));
    }
    erase();
    refresh();
    // getch() brings the screen up to date before it waits, so the cell drawn for a key
    // goes out then: one update per key, as lean as a curses program gets.
    for (;;) {
        int ch = getch();
        if (ch == ERR) break;
        mvaddch(11, 39, static_cast<chtype>(ch & 0x7f) | (pair0 ? 0 : COLOR_PAIR(1)));
    }
    endwin();
    return 0;
}

int raw_loop() {
    termios modes{};
    tcgetattr(STDIN_FILENO, &modes);
    cfmakeraw(&modes);
    tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    // A blue page first, as the curses programs show.
    static const char kPage[] = "\x1b[44m\x1b[2J";
    if (write(STDOUT_FILENO, kPage, sizeof kPage - 1) < 0) return 1;
    char update[] = "\x1b[12;40H\x1b[37m\x1b[44mx\x1b[39;49m";  // about what curses sends
    char* letter = std::strchr(update, 'x');
    char key[16];
    for (;;) {
        pollfd fd{STDIN_FILENO, POLLIN, 0};
        if (poll(&fd, 1, -1) < 0) continue;
        ssize_t n = read(STDIN_FILENO, key, sizeof key);
        if (n <= 0) return 0;
        *letter = key[0];
        if (write(STDOUT_FILENO, update, sizeof update - 1) < 0) return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "--pair1";
    if (mode == "--raw") return raw_loop();
    if (mode == "--locale") std::setlocale(LC_CTYPE, "");
    return minimal_curses(mode == "--pair0");
}
