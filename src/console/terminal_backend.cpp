// The terminal back-end: pages drawn through the curses screen, the bytes the terminal
// sends handed to the key decoder, and the terminal given back on every way out. This is
// the only file that includes the curses header.
#include "console/terminal_backend.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <bitset>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "base/cp437.h"
#include "base/errors.h"
#include "console/key_decoder.h"
#include "console/keys.h"

namespace {

// Set by the signal handlers, read by the main flow; the first ending signal wins.
volatile std::sig_atomic_t g_signal = 0;
volatile std::sig_atomic_t g_resized = 0;
volatile std::sig_atomic_t g_continued = 0;  // back from a stop that gave up the terminal
// Written by the handlers so that a wait in poll() wakes up: no signal slips in between
// a check of the flags and the start of the wait.
int g_wake_pipe[2] = {-1, -1};

// What a handler needs to give the terminal back by itself, when the main flow cannot:
// the terminal's modes from before curses, and the bytes that end curses' screen.
volatile std::sig_atomic_t g_program_mode = 0;  // curses has the terminal
termios g_shell_modes{};
char g_leave_bytes[512];
volatile std::sig_atomic_t g_leave_length = 0;

// Signals whose default action ends the program and that come from outside (a key, a
// timer, kill): the main flow ends the program and gives the terminal back first.
constexpr int kEndSignals[] = {
    SIGINT,    SIGTERM, SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2,
    SIGALRM,   SIGPIPE, SIGXCPU, SIGXFSZ, SIGPROF, SIGVTALRM,
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
// Faults and abort(): the program cannot go on after them, so the handler gives the
// terminal back itself, as far as a handler can, and the signal then takes its course.
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGSYS};

// What each signal did before the program took it over, given back at the end.
struct sigaction g_previous_actions[NSIG];

// Gives the terminal back with what is safe in a signal handler: the bytes that leave
// curses' screen, and the terminal's modes from before. SIGTTOU waits meanwhile. When another
// process of the job stops first (make, under `make run`), the shell may take the terminal back
// before this is done; SIGTTOU would then stop the program halfway, and once the shell continued
// it, it would stop again for good.
void leave_terminal_in_handler() {
    if (g_program_mode == 0) return;
    g_program_mode = 0;
    sigset_t ttou, before;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigprocmask(SIG_BLOCK, &ttou, &before);
    for (ssize_t done = 0, length = g_leave_length; done < length;) {
        ssize_t n = write(STDOUT_FILENO, g_leave_bytes + done, static_cast<size_t>(length - done));
        if (n <= 0 && errno != EINTR) break;
        if (n > 0) done += n;
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &g_shell_modes);
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

void wake_up() {
    int saved = errno;
    ssize_t ignored = write(g_wake_pipe[1], "!", 1);
    (void)ignored;
    errno = saved;
}

// The first ending signal is left to the main flow. A second one means the main flow has
// not answered the first (a loop that does not wait): the handler ends the program.
extern "C" void note_signal(int sig) {
    if (g_signal != 0) {
        leave_terminal_in_handler();
        _exit(128 + sig);
    }
    g_signal = sig;
    wake_up();
}

// A fault or abort(): the terminal is given back, and the signal goes to what handled it
// before (the default: the program ends, with a core dump where those are kept). A fault
// of the program itself comes again as its instruction runs again; a sent one is raised.
extern "C" void note_fault(int sig, siginfo_t* info, void*) {
    leave_terminal_in_handler();
    sigaction(sig, &g_previous_actions[sig], nullptr);
    const auto& previous = g_previous_actions[sig];
    const bool previous_handler =
        (previous.sa_flags & SA_SIGINFO) != 0 ||
        (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN);
    if (!previous_handler || info == nullptr || info->si_code <= 0) raise(sig);
}

// A new window size, or a return from a stop during which the size may have changed.
extern "C" void note_resize(int) {
    g_resized = 1;
    wake_up();
}

// Ctrl+Z: the terminal goes back to the shell as at the end, the program stops, and once
// it is continued the main flow takes the terminal again and draws the screen anew.
// Curses would install a stop handler of its own otherwise, and swap it out around
// every screen update (two system calls each time).
extern "C" void stop_for_shell(int) {
    const int saved = errno;
    const bool had_terminal = g_program_mode != 0;
    leave_terminal_in_handler();
    struct sigaction action {
    }, ours{};
    sigemptyset(&action.sa_mask);
    action.sa_handler = SIG_DFL;
    sigaction(SIGTSTP, &action, &ours);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    raise(SIGTSTP);  // the program stops here until it is continued
    sigprocmask(SIG_BLOCK, &stop, nullptr);
    sigaction(SIGTSTP, &ours, nullptr);
    if (had_terminal) g_continued = 1;
    wake_up();
    errno = saved;
}

// The rest of a key's bytes must come within this many milliseconds; a lone Esc is the
// Esc key once they have passed.
constexpr int kEscDelayMs = 25;

// Bytes taken from the terminal in one read.
constexpr size_t kReadSize = 256;

// The shortest time between two screen updates of an animation: one frame of a 60 Hz
// display. Steps that come faster are drawn together, as the display would show them.
constexpr double kFrameSeconds = 1.0 / 60;

// The 16 colours in the PC numbering (1 blue, 4 red) as ANSI colours (1 red, 4 blue).
constexpr short kAnsiOf[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                              COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
// The yellow that highlights a word category.
constexpr int kHighlightYellow = 14;
// The drill's main colours, bright white on blue: with 16 colours they are colour pair 0,
// so that the commonest cell, a typed letter among them, needs no colour sequence.
constexpr int kMainFg = 15;
constexpr int kMainBg = 1;

enum class ColourMode { sixteen, eight, none };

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

[[noreturn]] void keyboard_failed() {
    throw FatalError(std::string("Cannot wait for the keyboard: ") + std::strerror(errno));
}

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

// Every signal number the program ends on, the real-time ones included.
template <typename Visit>
void for_each_end_signal(Visit visit) {
    for (int sig : kEndSignals) visit(sig);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) visit(sig);
}

void install_signal_handlers() {
    if (g_wake_pipe[0] < 0 && pipe2(g_wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0)
        throw std::runtime_error("cannot create a pipe");
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocked call returns with EINTR
    action.sa_handler = note_signal;
    for_each_end_signal([&](int sig) { sigaction(sig, &action, &g_previous_actions[sig]); });
    action.sa_flags = SA_SIGINFO;
    action.sa_sigaction = note_fault;
    for (int sig : kFaultSignals) sigaction(sig, &action, &g_previous_actions[sig]);
    action = {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = note_resize;
    for (int sig : {SIGWINCH, SIGCONT}) sigaction(sig, &action, nullptr);
    action.sa_handler = stop_for_shell;
    sigaction(SIGTSTP, &action, nullptr);
}

// At the end, each signal does again what it did before the program started.
void restore_signal_actions() {
    for_each_end_signal([](int sig) { sigaction(sig, &g_previous_actions[sig], nullptr); });
    for (int sig : kFaultSignals) sigaction(sig, &g_previous_actions[sig], nullptr);
}

// Keeps what a handler sends to leave curses' screen; signals wait while it changes.
void set_leave_bytes(const std::string& bytes) {
    sigset_t all, before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    const size_t length = std::min(bytes.size(), sizeof g_leave_bytes);
    std::memcpy(g_leave_bytes, bytes.data(), length);
    g_leave_length = static_cast<std::sig_atomic_t>(length);
    sigprocmask(SIG_SETMASK, &before, nullptr);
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

void empty_wake_pipe() {
    char bytes[64];
    while (read(g_wake_pipe[0], bytes, sizeof bytes) > 0) {
    }
}

// Waits until standard input is readable, a handler woke us, or `ms` pass (-1: no
// limit). Returns the poll flags of standard input, 0 when it has nothing; `looked` tells
// whether standard input was looked at (not when a signal cut the wait short).
short wait_for_input(int ms, bool& looked) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {g_wake_pipe[0], POLLIN, 0}};
    int ready = poll(fds, 2, ms);
    if (ready < 0 && errno != EINTR) keyboard_failed();  // waiting again would only spin
    looked = ready >= 0;
    if (ready <= 0) return 0;
    if (fds[1].revents != 0) empty_wake_pipe();
    return fds[0].revents;
}

using SteadyClock = std::chrono::steady_clock;

// True when the terminal sends more within `ms`; signals do not cut the wait short.
bool input_within(int ms) {
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
        if (left.count() <= 0) return false;
        pollfd fd{STDIN_FILENO, POLLIN, 0};
        int ready = poll(&fd, 1, static_cast<int>(left.count()));
        if (ready >= 0) return ready > 0;
        if (errno != EINTR) keyboard_failed();
    }
}

// Defined at the end of the file, where the terminfo header comes in.
bool terminal_is_usable();
std::vector<KeySequence> terminfo_keys();
std::string leave_sequence(int rows);
std::string enter_sequence();

// The back-end alive in this process, so std::terminate can give the terminal back.
TerminalBackend* g_live_backend = nullptr;
std::terminate_handler g_previous_terminate = nullptr;

void restore_then_terminate() {
    if (g_live_backend != nullptr) g_live_backend->end();
    if (g_previous_terminate != nullptr) g_previous_terminate();
    std::abort();
}

}  // namespace

struct TerminalBackend::State {
    SCREEN* screen = nullptr;
    bool ended = false;
    ColourMode colours = ColourMode::none;
    KeyDecoder decoder;  // bytes from the terminal to keys; holds the keys not yet taken
    // Key presses decoded when the last screen went out: keys after it answer that screen,
    // so the next wait counts them as new (the program cannot be told apart from a slow
    // typist otherwise).
    unsigned long presses_at_show = 0;
    bool screen_fresh = false;  // a screen went out and no wait or sleep followed yet
    // When a look at the terminal last found nothing more to read; none when input came
    // since, or a sleep ended: another look a moment later would only find the same.
    std::optional<std::chrono::steady_clock::time_point> input_seen_empty_at;
    bool page_due = false;  // a page was handed over that has not gone out yet
    std::chrono::steady_clock::time_point shown_at{};  // when a screen last went out
    double time_owed = 0;  // seconds of animation steps run on without waiting (< a frame)
    Page page{};           // the page last handed over
    CursorSpot cursor{};   // the cursor handed over with it
    bool have_page = false;
    Page drawn{};              // what stdscr holds, cell by cell
    bool drawn_valid = false;  // false: the next paint draws every cell
    bool cursor_on = false;    // the terminal shows its cursor
    bool too_small = false;    // terminal below 80 x 25: the request is shown

    // Colour pairs set up so far. A pair is set up when a cell first needs it: curses looks
    // over the whole screen for each pair it sets up, so setting up all 128 at the start
    // would cost more than drawing the first screen.
    std::bitset<129> pair_ready;

    void set_up_colours();
    void use_main_colours_in_pair0(bool main);
    short pair_of(int fg, int bg);
    attr_t attrs_of(int& fg, int bg) const;
    void cell_to_curses(const Cell& cell, cchar_t& wide);
    void show_cursor(bool on);
    void paint();
    void show_page();
    bool runs_on(double seconds);
    void show_size_request();
    void on_resize();
    void follow_size(bool repaint);
    void resume();

    void check_signals();
    size_t read_available(bool ready);
    bool drain(bool ready = false);

    void saw_input_empty() { input_seen_empty_at = std::chrono::steady_clock::now(); }
    // The keyboard was found empty so lately that a key in between is no older than the
    // page about to go out, and a second look would cost a system call for nothing.
    bool looked_a_moment_ago() const {
        return input_seen_empty_at && std::chrono::steady_clock::now() - *input_seen_empty_at <
                                          std::chrono::milliseconds(1);
    }
};

// Colour pairs: with 16 colours one pair per foreground and background (1..128), and the
// main colours in pair 0; with 8, pair 0 is white on black and the foreground is stored
// inverted.
void TerminalBackend::State::set_up_colours() {
    if (!has_colors() || start_color() == ERR) return;
    if (COLORS >= 16 && COLOR_PAIRS > 128) {
        colours = ColourMode::sixteen;
        use_main_colours_in_pair0(true);
    } else if (COLOR_PAIRS >= 64) {
        colours = ColourMode::eight;
    }
    pair_ready.reset();
    pair_ready.set(0);  // curses' own: the main colours, or white on black with 8 colours
}

// With 16 colours, pair 0 holds the main colours while the page shows: curses leaves each
// update in pair 0's colours, so a following update in the main colours sends no colour
// at all. The size request has the terminal's own colours in it.
void TerminalBackend::State::use_main_colours_in_pair0(bool main) {
    if (colours != ColourMode::sixteen) return;
    if (main)
        assume_default_colors(kAnsiOf[kMainFg & 7] + 8, kAnsiOf[kMainBg]);
    else
        assume_default_colors(-1, -1);
}

// The pair of a foreground (0-15) and background (0-7), set up at its first use.
short TerminalBackend::State::pair_of(int fg, int bg) {
    short pair = 0;
    switch (colours) {
        case ColourMode::sixteen:
            if (fg == kMainFg && bg == kMainBg) return 0;
            pair = static_cast<short>(1 + fg * 8 + bg);
            if (!pair_ready[static_cast<size_t>(pair)])
                init_pair(pair, static_cast<short>(kAnsiOf[fg & 7] + (fg & 8)), kAnsiOf[bg]);
            break;
        case ColourMode::eight:
            pair = static_cast<short>((7 - (fg & 7)) * 8 + bg);
            if (!pair_ready[static_cast<size_t>(pair)])
                init_pair(pair, kAnsiOf[fg & 7], kAnsiOf[bg]);
            break;
        case ColourMode::none:
            return 0;
    }
    pair_ready.set(static_cast<size_t>(pair));
    return pair;
}

// Attributes of a cell; takes the blink bit off `fg`.
attr_t TerminalBackend::State::attrs_of(int& fg, int bg) const {
    attr_t attrs = A_NORMAL;
    if (fg >= 16) {
        attrs |= A_BLINK;
        fg -= 16;
    }
    if (fg >= 8 && colours != ColourMode::sixteen) attrs |= A_BOLD;
    if (colours == ColourMode::none && bg != 0) {
        attrs |= A_REVERSE;
        // A reversed cell shows no foreground colour: the highlighted words would look
        // like the white ones beside them.
        if (fg == kHighlightYellow) attrs |= A_UNDERLINE;
    }
    return attrs;
}

void TerminalBackend::State::cell_to_curses(const Cell& cell, cchar_t& wide) {
    int fg = cell.fg & 31;
    int bg = cell.bg & 7;
    attr_t attrs = attrs_of(fg, bg);
    wchar_t text[2] = {static_cast<wchar_t>(cp437_to_unicode(cell.ch)), L'\0'};
    setcchar(&wide, text, attrs, pair_of(fg, bg), nullptr);
}

void TerminalBackend::State::show_cursor(bool on) {
    if (on == cursor_on) return;
    curs_set(on ? 1 : 0);
    cursor_on = on;
}

// Brings stdscr up to the last page and lets curses send what changed. The cursor is
// hidden before the update and shown after it, so it never wanders over the screen.
void TerminalBackend::State::paint() {
    // A row that has not changed, the most of them, costs one comparison. In a changed
    // row the cells from the first change to the last go to curses in one call (which
    // copies them without moving the cursor, so the bottom-right cell is no exception),
    // and a cell like the one before it takes that one's curses form.
    constexpr size_t kRowBytes = kCols * sizeof(Cell);
    cchar_t line[kCols];
    for (int row = 0; row < kRows; ++row) {
        const Cell* now = &page[static_cast<size_t>(row * kCols)];
        Cell* was = &drawn[static_cast<size_t>(row * kCols)];
        int first = 0, last = kCols - 1;
        if (drawn_valid) {
            if (std::memcmp(was, now, kRowBytes) == 0) continue;
            while (was[first] == now[first]) ++first;
            while (was[last] == now[last]) --last;
        }
        for (int col = first; col <= last; ++col) {
            if (col > first && now[col] == now[col - 1])
                line[col] = line[col - 1];
            else
                cell_to_curses(now[col], line[col]);
        }
        mvwadd_wchnstr(stdscr, row, first, &line[first], last - first + 1);
        std::memcpy(was, now, kRowBytes);
    }
    drawn_valid = true;
    const bool cursor_shown = cursor.row > 0;
    if (!cursor_shown) show_cursor(false);
    leaveok(stdscr, cursor_shown ? FALSE : TRUE);  // a hidden cursor needs no moves to park it
    if (cursor_shown) wmove(stdscr, cursor.row - 1, cursor.col - 1);
    wnoutrefresh(stdscr);
    doupdate();
    if (cursor_shown) show_cursor(true);
}

// A short request, centred and cut to whatever fits: nothing is drawn outside the screen.
void TerminalBackend::State::show_size_request() {
    show_cursor(false);
    use_main_colours_in_pair0(false);  // the request is in the terminal's own colours
    werase(stdscr);
    const std::vector<std::string> lines = size_request(LINES, COLS);
    const int count = static_cast<int>(lines.size());
    const int top = LINES > count ? (LINES - count) / 2 : 0;
    for (int i = 0; i < count && top + i < LINES; ++i) {
        int length = static_cast<int>(lines[i].size());
        int shown = length < COLS ? length : COLS;
        mvwaddnstr(stdscr, top + i, (COLS - shown) / 2, lines[i].c_str(), shown);
    }
    drawn_valid = false;
    clearok(curscr, TRUE);
    leaveok(stdscr, TRUE);
    wnoutrefresh(stdscr);
    doupdate();
}

// After a size change: the request while too small, else a full repaint of the last page.
void TerminalBackend::State::on_resize() {
    too_small = LINES < kRows || COLS < kCols;
    if (too_small) {
        show_size_request();
        return;
    }
    use_main_colours_in_pair0(true);
    werase(stdscr);
    drawn_valid = false;
    clearok(curscr, TRUE);
    if (have_page) {
        paint();
    } else {
        wnoutrefresh(stdscr);
        doupdate();
    }
}

// Takes the window size from the terminal after SIGWINCH (or a return from a stop); with
// `repaint` the screen is drawn anew also when the size is the same.
void TerminalBackend::State::follow_size(bool repaint) {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row != 0 && size.ws_col != 0 &&
        (size.ws_row != LINES || size.ws_col != COLS)) {
        resize_term(size.ws_row, size.ws_col);
        set_leave_bytes(leave_sequence(LINES));
        repaint = true;
    }
    if (repaint) on_resize();
}

// Back from a stop: the program's terminal modes, curses' screen and keypad mode, the
// cursor as curses last knew it, and every cell drawn again.
void TerminalBackend::State::resume() {
    reset_prog_mode();
    const std::string bytes = enter_sequence();
    for (size_t done = 0; done < bytes.size();) {
        ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    g_program_mode = 1;
    // The shell left the cursor visible: curses is told so, and the next update hides it.
    curs_set(1);
    cursor_on = true;
    if (!have_page || cursor.row <= 0) show_cursor(false);
    follow_size(true);
}

// Ends the program from the main flow after an ending signal; follows a resize.
void TerminalBackend::State::check_signals() {
    if (g_signal != 0) throw TerminalGone{g_signal};
    if (g_continued != 0 && !ended) {
        g_continued = 0;
        g_resized = 0;
        resume();
    }
    if (g_resized != 0 && !ended) {
        g_resized = 0;
        follow_size(false);
    }
}

// Hands what the terminal has sent to the decoder, without waiting; `ready` when poll()
// has just reported input. Returns the number of bytes read (0: none).
size_t TerminalBackend::State::read_available(bool ready) {
    for (;;) {
        if (!ready) {
            pollfd fd{STDIN_FILENO, POLLIN, 0};
            int polled = poll(&fd, 1, 0);
            if (polled < 0 && errno == EINTR) continue;
            if (polled < 0) keyboard_failed();
            if (polled == 0) return 0;
            if (fd.revents & POLLNVAL) throw TerminalGone{SIGHUP};
        }
        char bytes[kReadSize];
        ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
        if (n > 0) {
            feed_bytes(decoder, std::string_view(bytes, static_cast<size_t>(n)));
            return static_cast<size_t>(n);
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return 0;
        throw TerminalGone{SIGHUP};  // end of file or EIO: the terminal hung up
    }
}

// Decodes every key already sent, without blocking; only a key still missing bytes gets
// the Esc delay for the rest. Keys typed while the size request shows are dropped: the
// learner cannot see what they would do. True when anything was read.
bool TerminalBackend::State::drain(bool ready) {
    const size_t queued = decoder.keys.size();
    const unsigned long presses = decoder.presses;
    bool read_any = false;
    // A read that did not fill the buffer took all there was.
    for (size_t n; (n = read_available(ready)) > 0; ready = false) {
        read_any = true;
        if (n < kReadSize) break;
    }
    saw_input_empty();
    while (key_incomplete(decoder)) {
        if (input_within(kEscDelayMs) && read_available(false) > 0) {
            read_any = true;
            continue;
        }
        end_of_input(decoder);
        saw_input_empty();  // nothing more came within the delay
    }
    if (too_small) {
        decoder.keys.resize(queued);
        decoder.presses = presses;
    }
    return read_any;
}

TerminalBackend::TerminalBackend() : state_(std::make_unique<State>()) {
    choose_locale();
    // Our handlers go in first, so curses leaves SIGINT and SIGTERM to us.
    install_signal_handlers();
    State& s = *state_;
    // The size comes from the terminal alone: LINES and COLUMNS in the environment are
    // often left over from another window.
    use_env(FALSE);
    use_tioctl(TRUE);
    if (!terminal_is_usable()) throw std::runtime_error("cannot use this terminal (check TERM)");
    tcgetattr(STDIN_FILENO, &g_shell_modes);
    s.screen = newterm(nullptr, stdout, stdin);
    if (s.screen == nullptr) throw std::runtime_error("cannot use this terminal (check TERM)");
    set_leave_bytes(leave_sequence(LINES));
    g_program_mode = 1;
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
    s.decoder.utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    s.decoder.terminal_keys = terminfo_keys();
    s.too_small = LINES < kRows || COLS < kCols;
    if (s.too_small) s.show_size_request();
    g_live_backend = this;
    g_previous_terminate = std::set_terminate(restore_then_terminate);
}

TerminalBackend::~TerminalBackend() {
    end();
}

void TerminalBackend::end() {
    if (!state_ || state_->ended) return;
    state_->ended = true;
    if (g_live_backend == this) {
        std::set_terminate(g_previous_terminate);
        g_live_backend = nullptr;
    }
    State& s = *state_;
    // The last page handed over reaches the terminal, also where no alternate screen
    // hides it afterwards: a farewell must not stay above the shell's prompt.
    if (s.page_due && !s.too_small) s.paint();
    s.page_due = false;
    curs_set(1);
    endwin();
    g_program_mode = 0;        // until here a handler that ends the program gives it back
    signal(SIGTSTP, SIG_DFL);  // the stop handler must not outlive the screen
    delscreen(s.screen);
    s.screen = nullptr;
    std::fflush(stdout);
    restore_signal_actions();
}

// The page handed over last goes out now. Keys typed before it appears are older than it.
void TerminalBackend::State::show_page() {
    page_due = false;
    if (!looked_a_moment_ago()) drain();
    presses_at_show = decoder.presses;
    screen_fresh = true;
    if (!too_small) paint();
    shown_at = SteadyClock::now();
}

// True when a wait or sleep of `seconds` right after a new page is a step of an animation
// faster than the display: the step is not drawn, its time is owed, and the program runs
// on at once. Once a frame's worth is owed, the latest page goes out and the owed time is
// waited with the step that completes it.
bool TerminalBackend::State::runs_on(double seconds) {
    if (!page_due || time_owed + seconds >= kFrameSeconds) return false;
    if (SteadyClock::now() - shown_at >= std::chrono::duration<double>(kFrameSeconds)) return false;
    time_owed += seconds;
    return true;
}

void TerminalBackend::show(const Page& page, CursorSpot cursor) {
    State& s = *state_;
    s.page = page;
    s.cursor = cursor;
    s.have_page = true;
    if (s.ended) return;
    // It goes out when the program next waits or sleeps: a step of a fast animation may be
    // drawn together with the next ones.
    s.page_due = true;
}

bool TerminalBackend::wait_for_key(double seconds) {
    State& s = *state_;
    if (s.ended) return false;
    s.check_signals();
    if (seconds >= 0 && s.runs_on(seconds)) {
        // The terminal is not asked: a key typed now ends the step that waits at the end of
        // this frame, at most a frame later, and a look per step would cost a system call
        // each (the praise flag runs a hundred steps and more to a frame).
        s.screen_fresh = false;
        return false;
    }
    if (s.page_due) s.show_page();
    if (seconds >= 0) seconds += s.time_owed;
    s.time_owed = 0;
    // Keys typed before the call (and before the screen they answer) were already waiting;
    // right after a screen went out, those are counted already.
    const bool fresh = s.screen_fresh;
    s.screen_fresh = false;
    const bool none_queued = s.decoder.keys.empty();
    if (!fresh && !s.looked_a_moment_ago()) s.drain();
    const unsigned long before = fresh ? s.presses_at_show : s.decoder.presses;
    // But a key that came in the moment after the caller last looked, and found none, is
    // the key it waits for: else get_key would wait on with a key in the queue.
    if (!fresh && none_queued && !s.decoder.keys.empty()) return true;
    if (s.decoder.presses != before) return true;

    const bool limited = seconds >= 0;
    const auto deadline =
        SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                 std::chrono::duration<double>(limited ? seconds : 0));
    int empty_reads = 0;
    for (;;) {
        int ms = -1;
        if (limited) {
            auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
            if (left.count() <= 0) return false;
            ms = static_cast<int>(left.count());
        }
        bool looked = false;
        short events = wait_for_input(ms, looked);
        // A wait that ends with nothing to read is a look that found the keyboard empty.
        if (looked && events == 0)
            s.saw_input_empty();
        else
            s.input_seen_empty_at.reset();
        s.check_signals();
        if (events & (POLLERR | POLLNVAL)) throw TerminalGone{SIGHUP};
        if (events == 0) continue;  // a handler woke us, or the time is up
        bool read_any = s.drain((events & POLLIN) != 0);
        if (s.decoder.presses != before) return true;
        if (read_any) {
            empty_reads = 0;
            continue;
        }
        // Readable yet nothing to read, over and over: the terminal is gone.
        if (++empty_reads > 100) throw TerminalGone{SIGHUP};
    }
}

std::string TerminalBackend::take_key() {
    State& s = *state_;
    // Keys already decoded come first; only with none is the terminal asked for more, unless
    // it was found empty a moment ago.
    if (!s.ended && s.decoder.keys.empty() && !s.looked_a_moment_ago()) s.drain();
    if (s.decoder.keys.empty()) return "";
    std::string key = std::move(s.decoder.keys.front());
    s.decoder.keys.pop_front();
    return key;
}

void TerminalBackend::bell() {
    State& s = *state_;
    if (s.ended) return;
    if (s.page_due) s.show_page();  // the bell answers what is on the screen
    beep();
}

double TerminalBackend::clock_seconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_nsec / 1e9;
}

void TerminalBackend::sleep(double seconds) {
    State& s = *state_;
    if (!s.ended) s.check_signals();
    if (!s.ended && seconds > 0 && s.runs_on(seconds)) {
        s.screen_fresh = false;
        return;
    }
    if (!s.ended && s.page_due) s.show_page();
    s.screen_fresh = false;
    s.input_seen_empty_at.reset();
    seconds += s.time_owed;
    s.time_owed = 0;
    if (!(seconds > 0)) return;
    double whole = std::floor(seconds);
    timespec left{static_cast<time_t>(whole), static_cast<long>((seconds - whole) * 1e9)};
    // A signal cuts the sleep short; an ending one ends the program from here.
    while (nanosleep(&left, &left) == -1 && errno == EINTR)
        if (!s.ended) s.check_signals();
}

// The terminfo header defines a macro for every capability name (lines, bell, ...), so it
// comes last and only the functions below see it.
#include <term.h>

namespace {

// Reads the terminal's description before curses starts: a failing newterm() leaks, and
// a terminal without cursor addressing (TERM=dumb, a printing terminal) would scribble.
bool terminal_is_usable() {
    int error = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) return false;
    char* cup = tigetstr("cup");
    bool usable = cup != nullptr && cup != reinterpret_cast<char*>(-1);
    del_curterm(cur_term);
    return usable;
}

// What ending curses sends, for a signal handler to send when the main flow cannot:
// plain colours, the cursor to the bottom row and visible, the keypad back in its normal
// mode, and the screen from before the program.
std::string leave_sequence(int rows) {
    std::string bytes;
    auto add = [&](const char* capability) {
        const char* text = tigetstr(capability);
        if (text != nullptr && text != reinterpret_cast<char*>(-1)) bytes += text;
    };
    add("sgr0");
    add("op");
    const char* cup = tigetstr("cup");
    if (cup != nullptr && cup != reinterpret_cast<char*>(-1)) {
        const char* moved = tiparm(cup, rows > 0 ? rows - 1 : 0, 0);
        if (moved != nullptr) bytes += moved;
    }
    add("cnorm");
    add("rmkx");
    add("rmcup");
    return bytes;
}

// What taking the terminal back after a stop sends: curses' screen and the keypad mode.
std::string enter_sequence() {
    std::string bytes;
    for (const char* capability : {"smcup", "smkx"}) {
        const char* text = tigetstr(capability);
        if (text != nullptr && text != reinterpret_cast<char*>(-1)) bytes += text;
    }
    return bytes;
}

// Key capabilities of terminfo and the keys they stand for (0: Enter).
struct TerminfoKey {
    const char* capability;
    int scan;
};
constexpr TerminfoKey kTerminfoKeys[] = {
    {"kf1", scan::kF1},   {"kf2", scan::kF2},     {"kf3", scan::kF3},     {"kf4", scan::kF4},
    {"kf5", scan::kF5},   {"kf6", scan::kF6},     {"kf7", scan::kF7},     {"kf8", scan::kF8},
    {"kf9", scan::kF9},   {"kf10", scan::kF10},   {"khome", scan::kHome}, {"kfnd", scan::kHome},
    {"ka1", scan::kHome}, {"kend", scan::kEnd},   {"kslt", scan::kEnd},   {"kc1", scan::kEnd},
    {"kpp", scan::kPgUp}, {"ka3", scan::kPgUp},   {"knp", scan::kPgDn},   {"kc3", scan::kPgDn},
    {"kcuu1", scan::kUp}, {"kcud1", scan::kDown}, {"kcub1", scan::kLeft}, {"kcuf1", scan::kRight},
    {"kent", 0},
};

// The sequences the terminal's description gives for the keys the program knows; the
// decoder tries them before its own. Only escape sequences: a single byte is a key
// already.
std::vector<KeySequence> terminfo_keys() {
    std::vector<KeySequence> keys;
    for (const auto& k : kTerminfoKeys) {
        const char* bytes = tigetstr(k.capability);
        if (bytes == nullptr || bytes == reinterpret_cast<char*>(-1)) continue;
        if (bytes[0] != '\033' || bytes[1] == '\0') continue;
        keys.push_back({bytes, k.scan == 0 ? std::string(1, kEnter) : extended_key(k.scan)});
    }
    return keys;
}

}  // namespace
