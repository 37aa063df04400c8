// Signals, and the terminal given back on every way out: the handlers and the pipe that
// wakes a wait, the terminal left from inside a handler when the main flow cannot, the
// return from a stop, and std::terminate.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <stdexcept>

#include "base/write_all.h"
#include "console/terminal_state.h"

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
// SIGTRAP is among them: sent with kill, it ends the program like the others. A debugger
// still stops at its breakpoints, since the debugger takes the trap before any handler.
constexpr int kEndSignals[] = {
    SIGINT,    SIGTERM, SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2,   SIGTRAP,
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
    write_all(STDOUT_FILENO, std::string_view(g_leave_bytes, static_cast<size_t>(g_leave_length)));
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
// The ending signals are blocked while this runs (the handlers' mask), so that one coming
// between the look at g_signal and its setting waits, and is then taken as the second.
extern "C" void note_signal(int sig) {
    if (g_signal != 0) {
        leave_terminal_in_handler();
        _exit(128 + sig);
    }
    if (terminal_seams.inside_first_signal != nullptr) terminal_seams.inside_first_signal();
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

// Every signal number the program ends on, the real-time ones included.
template <typename Visit>
void for_each_end_signal(Visit visit) {
    for (int sig : kEndSignals) visit(sig);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) visit(sig);
}

// The back-end alive in this process, so std::terminate can give the terminal back.
TerminalBackend* g_live_backend = nullptr;
std::terminate_handler g_previous_terminate = nullptr;

void restore_then_terminate() {
    if (g_live_backend != nullptr) g_live_backend->end();
    if (g_previous_terminate != nullptr) g_previous_terminate();
    std::abort();
}

}  // namespace

TerminalSeams terminal_seams = {.inside_resume = nullptr, .inside_first_signal = nullptr};

namespace terminal {

void install_signal_handlers() {
    if (g_wake_pipe[0] < 0 && pipe2(g_wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0)
        throw std::runtime_error("cannot create a pipe");
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    for_each_end_signal([&](int sig) { sigaddset(&action.sa_mask, sig); });
    action.sa_flags = 0;  // no SA_RESTART: a blocked call returns with EINTR
    action.sa_handler = note_signal;
    for_each_end_signal([&](int sig) { sigaction(sig, &action, &g_previous_actions[sig]); });
    sigemptyset(&action.sa_mask);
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

void keep_shell_modes() {
    tcgetattr(STDIN_FILENO, &g_shell_modes);
}

void set_program_mode(bool on) {
    g_program_mode = on ? 1 : 0;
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

int wake_pipe_fd() {
    return g_wake_pipe[0];
}

void empty_wake_pipe() {
    char bytes[64];
    while (read(g_wake_pipe[0], bytes, sizeof bytes) > 0) {
    }
}

void end_on_terminate(TerminalBackend* backend) {
    g_live_backend = backend;
    g_previous_terminate = std::set_terminate(restore_then_terminate);
}

void forget_on_terminate(TerminalBackend* backend) {
    if (g_live_backend != backend) return;
    std::set_terminate(g_previous_terminate);
    g_live_backend = nullptr;
}

}  // namespace terminal

// Takes the window size from the terminal after SIGWINCH (or a return from a stop); with
// `repaint` the screen is drawn anew also when the size is the same.
void TerminalBackend::State::follow_size(bool repaint) {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row != 0 && size.ws_col != 0 &&
        (size.ws_row != LINES || size.ws_col != COLS)) {
        resize_term(size.ws_row, size.ws_col);
        terminal::set_leave_bytes(terminal::leave_sequence(LINES));
        repaint = true;
    }
    if (repaint) on_resize();
}

// Back from a stop: the program's terminal modes, curses' screen and keypad mode, the
// cursor as curses last knew it, and every cell drawn again.
void TerminalBackend::State::resume() {
    // Another Ctrl+Z while the terminal is taken back waits until the program mode is
    // recorded: its handler then gives the terminal back whole before the stop, and once
    // the program is continued the terminal is taken again before anything is drawn.
    sigset_t stop, before;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    do {
        g_continued = 0;
        sigprocmask(SIG_BLOCK, &stop, &before);
        reset_prog_mode();
        write_all(STDOUT_FILENO, terminal::enter_sequence());
        if (terminal_seams.inside_resume != nullptr) terminal_seams.inside_resume();
        g_program_mode = 1;
        sigprocmask(SIG_SETMASK, &before, nullptr);
    } while (g_continued != 0);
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
