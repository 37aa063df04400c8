// The terminal back-end: pages drawn through the curses screen, keys decoded from what
// the terminal sends, and the terminal given back on every way out. This is the only
// file that includes the curses header.
#include "console/terminal_backend.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cmath>
#include <csignal>
#include <cstring>
#include <ctime>
#include <deque>
#include <exception>
#include <stdexcept>
#include <string_view>

#include "console/cp437.h"
#include "console/keys.h"

namespace {

// Set by the signal handlers, read by the main flow; the first ending signal wins.
volatile std::sig_atomic_t g_signal = 0;
volatile std::sig_atomic_t g_resized = 0;
// Written by the handlers so that a wait in poll() wakes up: no signal slips in between
// a check of the flags and the start of the wait.
int g_wake_pipe[2] = {-1, -1};

void wake_up() {
    int saved = errno;
    ssize_t ignored = write(g_wake_pipe[1], "!", 1);
    (void)ignored;
    errno = saved;
}

extern "C" void note_signal(int sig) {
    if (g_signal == 0) g_signal = sig;
    wake_up();
}

// A new window size, or a return from a stop during which the size may have changed.
extern "C" void note_resize(int) {
    g_resized = 1;
    wake_up();
}

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};

// A lone Esc is reported after this many milliseconds without a following byte.
constexpr int kEscDelayMs = 25;

// Sequences that some terminfo entries lack; each is added only if it is still unbound.
struct ExtraSequence {
    const char* bytes;
    int code;
};
constexpr ExtraSequence kExtraSequences[] = {
    {"\033[1~", KEY_HOME},  {"\033[7~", KEY_HOME},  {"\033[H", KEY_HOME},   {"\033OH", KEY_HOME},
    {"\033[4~", KEY_END},   {"\033[8~", KEY_END},   {"\033[F", KEY_END},    {"\033OF", KEY_END},
    {"\033[5~", KEY_PPAGE}, {"\033[6~", KEY_NPAGE}, {"\033[A", KEY_UP},     {"\033OA", KEY_UP},
    {"\033[B", KEY_DOWN},   {"\033OB", KEY_DOWN},   {"\033[C", KEY_RIGHT},  {"\033OC", KEY_RIGHT},
    {"\033[D", KEY_LEFT},   {"\033OD", KEY_LEFT},   {"\033OP", KEY_F(1)},   {"\033OQ", KEY_F(2)},
    {"\033OR", KEY_F(3)},   {"\033OS", KEY_F(4)},   {"\033[11~", KEY_F(1)}, {"\033[12~", KEY_F(2)},
    {"\033[13~", KEY_F(3)}, {"\033[14~", KEY_F(4)}, {"\033[15~", KEY_F(5)}, {"\033[17~", KEY_F(6)},
    {"\033[18~", KEY_F(7)}, {"\033[19~", KEY_F(8)}, {"\033[20~", KEY_F(9)}, {"\033[21~", KEY_F(10)},
    {"\033[[A", KEY_F(1)},  {"\033[[B", KEY_F(2)},  {"\033[[C", KEY_F(3)},  {"\033[[D", KEY_F(4)},
    {"\033[[E", KEY_F(5)},  {"\033OM", KEY_ENTER},
};

// Curses key codes and the scan codes they stand for.
struct KeyScan {
    int code;
    int scan;
};
constexpr KeyScan kKeyScans[] = {
    {KEY_F(1), scan::kF1},    {KEY_F(2), scan::kF2},     {KEY_F(3), scan::kF3},
    {KEY_F(4), scan::kF4},    {KEY_F(5), scan::kF5},     {KEY_F(6), scan::kF6},
    {KEY_F(7), scan::kF7},    {KEY_F(8), scan::kF8},     {KEY_F(9), scan::kF9},
    {KEY_F(10), scan::kF10},  {KEY_UP, scan::kUp},       {KEY_DOWN, scan::kDown},
    {KEY_LEFT, scan::kLeft},  {KEY_RIGHT, scan::kRight}, {KEY_HOME, scan::kHome},
    {KEY_FIND, scan::kHome},  {KEY_A1, scan::kHome},     {KEY_END, scan::kEnd},
    {KEY_SELECT, scan::kEnd}, {KEY_C1, scan::kEnd},      {KEY_PPAGE, scan::kPgUp},
    {KEY_A3, scan::kPgUp},    {KEY_NPAGE, scan::kPgDn},  {KEY_C3, scan::kPgDn},
};

// Scan codes of Alt with a letter, as a PC keyboard reports them.
constexpr unsigned char kAltScans[26] = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // A..M
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // N..Z
};

// A letter followed by a combining diaeresis (what a dead key may send).
struct Umlaut {
    char base;
    char32_t composed;
};
constexpr Umlaut kUmlauts[] = {
    {'a', U'\u00E4'}, {'o', U'\u00F6'}, {'u', U'\u00FC'}, {'A', U'\u00C4'}, {'O', U'\u00D6'},
    {'U', U'\u00DC'}, {'e', U'\u00EB'}, {'i', U'\u00EF'}, {'y', U'\u00FF'},
};
constexpr wint_t kCombiningDiaeresis = 0x0308;

// The 16 colours in the PC numbering (1 blue, 4 red) as ANSI colours (1 red, 4 blue).
constexpr short kAnsiOf[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                              COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

enum class ColourMode { sixteen, eight, none };

const char* const kTooSmall[] = {"Please enlarge the terminal", "to at least 80 x 25."};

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

void install_signal_handlers() {
    if (g_wake_pipe[0] < 0 && pipe2(g_wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0)
        throw std::runtime_error("cannot create a pipe");
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocked call returns with EINTR
    action.sa_handler = note_signal;
    for (int sig : kEndSignals) sigaction(sig, &action, nullptr);
    action.sa_handler = note_resize;
    for (int sig : {SIGWINCH, SIGCONT}) sigaction(sig, &action, nullptr);
}

void empty_wake_pipe() {
    char bytes[64];
    while (read(g_wake_pipe[0], bytes, sizeof bytes) > 0) {
    }
}

// Waits until standard input is readable, a handler woke us, or `ms` pass (-1: no
// limit). Returns the poll flags of standard input, 0 when it has nothing.
short wait_for_input(int ms) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {g_wake_pipe[0], POLLIN, 0}};
    if (poll(fds, 2, ms) <= 0) return 0;
    if (fds[1].revents != 0) empty_wake_pipe();
    return fds[0].revents;
}

// Defined at the end of the file, where the terminfo header comes in.
bool terminal_is_usable();

using SteadyClock = std::chrono::steady_clock;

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
    std::deque<std::string> queue;  // decoded keys not yet taken
    unsigned long keys_added = 0;   // key presses, queued or ignored; a wait ends when this grows
    // Keys queued after the last screen went out answer that screen, so the next wait
    // counts them as new (the program cannot be told apart from a slow typist otherwise).
    unsigned long keys_at_show = 0;
    bool screen_fresh = false;  // a screen went out and no wait or sleep followed yet
    Page page{};                // the page last handed over
    bool have_page = false;
    Page drawn{};              // what stdscr holds, cell by cell
    bool drawn_valid = false;  // false: the next paint draws every cell
    bool too_small = false;    // terminal below 80 x 25: the request is shown

    void set_up_colours();
    void set_up_keys();
    short pair_of(int fg, int bg) const;
    attr_t attrs_of(int& fg, int bg) const;
    void draw_cell(int row, int col, const Cell& cell);
    void paint();
    void show_size_request();
    void on_resize();
    void follow_size();

    void check_signals();
    void push(std::string key);
    void push_char(char32_t code_point);
    void note_ignored_press();
    void decode(int rc, wint_t ch);
    void decode_function_key(wint_t code);
    void decode_char(wint_t ch);
    void decode_escape();
    bool read_now(wint_t& ch, int& rc);
    bool drain();
};

// Colour pairs: with 16 colours one pair per foreground and background (1..128);
// with 8, pair 0 is white on black and the foreground is stored inverted.
void TerminalBackend::State::set_up_colours() {
    if (!has_colors() || start_color() == ERR) return;
    if (COLORS >= 16 && COLOR_PAIRS > 128) {
        colours = ColourMode::sixteen;
        // Every cell has a pair of its own, so pair 0 can be the terminal's default
        // colours: the reset curses sends after each update is then the short one.
        use_default_colors();
        for (int fg = 0; fg < 16; ++fg)
            for (int bg = 0; bg < 8; ++bg)
                init_pair(static_cast<short>(1 + fg * 8 + bg),
                          static_cast<short>(kAnsiOf[fg & 7] + (fg & 8)), kAnsiOf[bg]);
    } else if (COLOR_PAIRS >= 64) {
        colours = ColourMode::eight;
        for (int fg = 0; fg < 8; ++fg)
            for (int bg = 0; bg < 8; ++bg)
                if (fg != 7 || bg != 0)
                    init_pair(static_cast<short>((7 - fg) * 8 + bg), kAnsiOf[fg], kAnsiOf[bg]);
    }
}

short TerminalBackend::State::pair_of(int fg, int bg) const {
    switch (colours) {
        case ColourMode::sixteen:
            return static_cast<short>(1 + fg * 8 + bg);
        case ColourMode::eight:
            return static_cast<short>((7 - (fg & 7)) * 8 + bg);
        case ColourMode::none:
            break;
    }
    return 0;
}

// Attributes of a cell; takes the blink bit off `fg`.
attr_t TerminalBackend::State::attrs_of(int& fg, int bg) const {
    attr_t attrs = A_NORMAL;
    if (fg >= 16) {
        attrs |= A_BLINK;
        fg -= 16;
    }
    if (fg >= 8 && colours != ColourMode::sixteen) attrs |= A_BOLD;
    if (colours == ColourMode::none && bg != 0) attrs |= A_REVERSE;
    return attrs;
}

void TerminalBackend::State::set_up_keys() {
    for (const auto& extra : kExtraSequences)
        if (key_defined(extra.bytes) == 0) define_key(extra.bytes, extra.code);
}

void TerminalBackend::State::draw_cell(int row, int col, const Cell& cell) {
    int fg = cell.fg & 31;
    int bg = cell.bg & 7;
    attr_t attrs = attrs_of(fg, bg);
    wchar_t text[2] = {static_cast<wchar_t>(cp437_to_unicode(cell.ch)), L'\0'};
    cchar_t wide;
    setcchar(&wide, text, attrs, pair_of(fg, bg), nullptr);
    // The bottom-right cell reports ERR (the cursor cannot move on) but is written.
    mvwadd_wch(stdscr, row, col, &wide);
}

// Brings stdscr up to the last page and lets curses send what changed.
void TerminalBackend::State::paint() {
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kCols; ++col) {
            size_t i = static_cast<size_t>(row * kCols + col);
            if (drawn_valid && drawn[i] == page[i]) continue;
            draw_cell(row, col, page[i]);
        }
    }
    drawn = page;
    drawn_valid = true;
    wnoutrefresh(stdscr);
    doupdate();
}

// A short request, centred and cut to whatever fits: nothing is drawn outside the screen.
void TerminalBackend::State::show_size_request() {
    werase(stdscr);
    int lines = static_cast<int>(std::size(kTooSmall));
    int top = LINES > lines ? (LINES - lines) / 2 : 0;
    for (int i = 0; i < lines && top + i < LINES; ++i) {
        int length = static_cast<int>(std::strlen(kTooSmall[i]));
        int shown = length < COLS ? length : COLS;
        mvwaddnstr(stdscr, top + i, (COLS - shown) / 2, kTooSmall[i], shown);
    }
    drawn_valid = false;
    clearok(curscr, TRUE);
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

// Takes the window size from the terminal after SIGWINCH (or a return from a stop).
void TerminalBackend::State::follow_size() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0)
        return;
    if (size.ws_row == LINES && size.ws_col == COLS) return;
    resize_term(size.ws_row, size.ws_col);
    on_resize();
}

// Ends the program from the main flow after SIGINT, SIGTERM or SIGHUP; follows a resize.
void TerminalBackend::State::check_signals() {
    if (g_signal != 0) throw TerminalGone{g_signal};
    if (g_resized != 0 && !ended) {
        g_resized = 0;
        follow_size();
    }
}

void TerminalBackend::State::push(std::string key) {
    queue.push_back(std::move(key));
    ++keys_added;
}

void TerminalBackend::State::push_char(char32_t code_point) {
    int byte = unicode_to_cp437(code_point);
    if (byte > 0)
        push(std::string(1, static_cast<char>(byte)));
    else
        note_ignored_press();
}

// A key the program has no form for is not queued, but it is a key press all the same:
// it ends a wait for any key (the title's "Press any key", the pauses after an answer).
void TerminalBackend::State::note_ignored_press() {
    ++keys_added;
}

// Reads one input event without waiting. False when nothing is there.
bool TerminalBackend::State::read_now(wint_t& ch, int& rc) {
    wtimeout(stdscr, 0);
    rc = wget_wch(stdscr, &ch);
    return rc != ERR;
}

void TerminalBackend::State::decode(int rc, wint_t ch) {
    if (rc == KEY_CODE_YES)
        decode_function_key(ch);
    else
        decode_char(ch);
}

void TerminalBackend::State::decode_function_key(wint_t code) {
    int key = static_cast<int>(code);
    if (key == KEY_RESIZE) return follow_size();
    if (too_small) return;  // keys typed blind are dropped
    if (key == KEY_ENTER) return push(std::string(1, kEnter));
    if (key == KEY_BACKSPACE) return push("\b");
    for (const auto& entry : kKeyScans)
        if (entry.code == key) return push(extended_key(entry.scan));
    // Any other function key has no form in the program and is ignored.
    note_ignored_press();
}

void TerminalBackend::State::decode_char(wint_t ch) {
    if (ch == 27) return decode_escape();
    if (too_small) return;
    if (ch == kCombiningDiaeresis) {
        // Turns the letter just typed into its umlaut; alone, the mark is ignored.
        if (queue.empty() || queue.back().size() != 1) return;
        for (const auto& u : kUmlauts) {
            if (queue.back()[0] != u.base) continue;
            int byte = unicode_to_cp437(u.composed);
            if (byte > 0) queue.back() = std::string(1, static_cast<char>(byte));
            return;
        }
        return;
    }
    if (ch == '\r' || ch == '\n') return push(std::string(1, kEnter));
    if (ch == 127 || ch == 8) return push("\b");
    if (ch == 0) return note_ignored_press();  // NUL would read as an extended key
    if (ch < 32) return push(std::string(1, static_cast<char>(ch)));  // Tab, Ctrl keys
    push_char(static_cast<char32_t>(ch));
}

// Esc followed at once by a letter is Alt with that letter; Esc [ or Esc O with more
// bytes behind is a sequence nobody bound, swallowed whole; Esc with a digit, blank or
// sign is Alt with it, a key with no meaning; anything else after Esc is the Esc key and
// then a key of its own.
void TerminalBackend::State::decode_escape() {
    wint_t next;
    int rc;
    if (!read_now(next, rc)) {
        if (!too_small) push(std::string(1, kEsc));
        return;
    }
    if (rc == OK && (next == '[' || next == 'O')) {
        wint_t rest;
        int rest_rc;
        if (!read_now(rest, rest_rc)) {
            if (too_small) return;
            if (next == 'O') return push(extended_key(scan::kAltO));
            push(std::string(1, kEsc));
            return push("[");
        }
        // An unknown control sequence: parameters and intermediates, then a final byte.
        while (next == '[' && rest_rc == OK && rest >= 0x20 && rest < 0x40)
            if (!read_now(rest, rest_rc)) break;
        return;
    }
    if (rc == OK && next < 128 && std::isalpha(static_cast<int>(next))) {
        if (too_small) return;
        return push(extended_key(kAltScans[std::toupper(static_cast<int>(next)) - 'A']));
    }
    // Alt with a digit, a blank or a sign: a key with no meaning here, never an Esc.
    if (rc == OK && next >= 0x20 && next < 0x7F) {
        if (!too_small) note_ignored_press();
        return;
    }
    if (!too_small) push(std::string(1, kEsc));
    decode(rc, next);
}

// Moves every key already available into the queue, without blocking. True when
// anything was read.
bool TerminalBackend::State::drain() {
    wint_t ch;
    int rc;
    bool read_any = false;
    while (read_now(ch, rc)) {
        decode(rc, ch);
        read_any = true;
    }
    return read_any;
}

TerminalBackend::TerminalBackend() : state_(std::make_unique<State>()) {
    choose_locale();
    // Our handlers go in first, so curses leaves SIGINT and SIGTERM to us.
    install_signal_handlers();
    State& s = *state_;
    if (!terminal_is_usable()) throw std::runtime_error("cannot use this terminal (check TERM)");
    s.screen = newterm(nullptr, stdout, stdin);
    if (s.screen == nullptr) throw std::runtime_error("cannot use this terminal (check TERM)");
    set_escdelay(kEscDelayMs);
    cbreak();  // Ctrl+C and Ctrl+Z stay signals
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    meta(stdscr, FALSE);    // Alt arrives as Esc and the letter, not as an eighth bit
    leaveok(stdscr, TRUE);  // the cursor is hidden: no moves to park it
    typeahead(-1);          // an update always goes out whole, even with keys waiting
    curs_set(0);
    s.set_up_colours();
    s.set_up_keys();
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
    curs_set(1);
    endwin();
    signal(SIGTSTP, SIG_DFL);  // curses' stop handler must not outlive its screen
    delscreen(state_->screen);
    state_->screen = nullptr;
    std::fflush(stdout);
}

void TerminalBackend::show(const Page& page) {
    State& s = *state_;
    s.page = page;
    s.have_page = true;
    if (s.ended) return;
    s.drain();  // keys typed before this screen appeared are older than it
    s.keys_at_show = s.keys_added;
    s.screen_fresh = true;
    if (!s.too_small) s.paint();
}

bool TerminalBackend::wait_for_key(double seconds) {
    State& s = *state_;
    if (s.ended) return false;
    s.check_signals();
    s.drain();
    // Keys typed before the call (and before the screen they answer) were already waiting.
    const unsigned long before = s.screen_fresh ? s.keys_at_show : s.keys_added;
    s.screen_fresh = false;
    if (s.keys_added != before) return true;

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
        short events = wait_for_input(ms);
        s.check_signals();
        if (events & (POLLERR | POLLNVAL)) throw TerminalGone{SIGHUP};
        if (events == 0) continue;  // a handler woke us, or the time is up
        bool read_any = s.drain();
        if (s.keys_added != before) return true;
        if (read_any) {
            empty_reads = 0;
            continue;
        }
        // Readable yet nothing to read: the terminal hung up (end of file or EIO).
        if ((events & POLLHUP) || ++empty_reads > 100) throw TerminalGone{SIGHUP};
    }
}

std::string TerminalBackend::take_key() {
    State& s = *state_;
    if (!s.ended) s.drain();
    if (s.queue.empty()) return "";
    std::string key = std::move(s.queue.front());
    s.queue.pop_front();
    return key;
}

void TerminalBackend::bell() {
    if (!state_->ended) beep();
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
    s.screen_fresh = false;
    if (!s.ended) s.check_signals();
    if (!(seconds > 0)) return;
    double whole = std::floor(seconds);
    timespec left{static_cast<time_t>(whole), static_cast<long>((seconds - whole) * 1e9)};
    // A signal cuts the sleep short; an ending one ends the program from here.
    while (nanosleep(&left, &left) == -1 && errno == EINTR)
        if (!s.ended) s.check_signals();
}

// The terminfo header defines a macro for every capability name (lines, bell, ...), so it
// comes last and only this function sees it.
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

}  // namespace
