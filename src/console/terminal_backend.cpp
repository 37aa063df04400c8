// The terminal taken over and given back: the locale, curses started in the modes the
// drill needs, the other files' parts set up, and at the end the terminal as it was. The
// back-end's files, console/terminal_*.cpp, are the only ones that include the curses header.
#include "console/terminal_backend.h"

#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "console/terminal_state.h"

namespace {

// Curses needs the character set of the user's locale for UTF-8 and wide characters. Only
// LC_CTYPE: the other categories stay "C", so numbers in passdef read the same everywhere
// (a German LC_NUMERIC would make strtod stop at the point of "0.5").
// When LC_CTYPE is the plain C locale (usually: nothing was set), umlauts and box lines
// could not be drawn at all; a UTF-8 terminal is far more likely than an ASCII one.
void choose_locale() {
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "ANSI_X3.4-1968") == 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
}

// Ctrl+S and Ctrl+Q reach the program as keys instead of stopping and restarting the
// screen. Curses keeps this as the program's mode (also after a stop) and gives the
// terminal its own modes back at the end.
void turn_off_flow_control() {
    termios modes{};
    if (tcgetattr(STDIN_FILENO, &modes) != 0) return;
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON);
    tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    def_prog_mode();
}

}  // namespace

TerminalBackend::TerminalBackend(const TerminalLook& look) : state_(std::make_unique<State>(look)) {
    choose_locale();
    // Our handlers go in first, so curses leaves SIGINT and SIGTERM to us.
    terminal::install_signal_handlers();
    State& s = *state_;
    // The size comes from the terminal alone: LINES and COLUMNS in the environment are
    // often left over from another window.
    use_env(FALSE);
    use_tioctl(TRUE);
    if (!terminal::terminal_is_usable())
        throw std::runtime_error("cannot use this terminal (check TERM)");
    terminal::keep_shell_modes();
    s.screen = newterm(nullptr, stdout, stdin);
    if (s.screen == nullptr) throw std::runtime_error("cannot use this terminal (check TERM)");
    terminal::set_leave_bytes(terminal::leave_sequence(LINES));
    terminal::set_program_mode(true);
    cbreak();  // Ctrl+C and Ctrl+Z stay signals
    noecho();
    nonl();
    keypad(stdscr, TRUE);   // the keys' sequences are then those the terminfo entry names
    meta(stdscr, FALSE);    // Alt arrives as Esc and the key, not as an eighth bit
    leaveok(stdscr, TRUE);  // the cursor is hidden: no moves to park it
    typeahead(-1);          // an update always goes out whole, even with keys waiting
    curs_set(0);
    turn_off_flow_control();
    // Until curses has once left its screen and taken it back, it writes at every cursor
    // move; after that an update goes out in one write.
    endwin();
    doupdate();
    s.set_up_colours();
    s.find_stand_ins();
    s.decoder.utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    s.decoder.terminal_keys = terminal::terminfo_keys();
    s.too_small = LINES < kRows || COLS < kCols;
    if (s.too_small) s.show_size_request();
    terminal::end_on_terminate(this);
}

TerminalBackend::~TerminalBackend() {
    end();
}

void TerminalBackend::end() {
    if (!state_ || state_->ended) return;
    state_->ended = true;
    terminal::forget_on_terminate(this);
    State& s = *state_;
    // The last page handed over reaches the terminal, also where no alternate screen
    // hides it afterwards: a farewell must not stay above the shell's prompt.
    if (s.page_due && !s.too_small) s.paint();
    s.page_due = false;
    curs_set(1);
    endwin();
    terminal::set_program_mode(false);  // until here a handler that ends the program gives it back
    signal(SIGTSTP, SIG_DFL);           // the stop handler must not outlive the screen
    delscreen(s.screen);
    s.screen = nullptr;
    std::fflush(stdout);
    terminal::restore_signal_actions();
}
