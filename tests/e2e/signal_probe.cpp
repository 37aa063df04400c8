// A small program on the real terminal back-end for the end-to-end tests of its signal
// handling, at moments a signal sent from outside cannot be timed to hit:
//
//   signal_probe --stop-in-resume  "waiting" on row 1, then keys are waited for; the first
//                                  return from a stop raises SIGTSTP itself in the middle
//                                  of taking the terminal back
//   signal_probe --not-answering   "not answering" on row 1, then the program never looks
//                                  at its signals again; each signal handled adds "+" to
//                                  row 2, written past curses
//   signal_probe --signal-in-handler  as --not-answering, and the handler of the first
//                                  ending signal raises SIGINT itself before it has
//                                  noted the first
//
// It ends with 128 + the signal when the back-end reports an ending signal.
#include <unistd.h>

#include <csignal>
#include <string_view>

#include "base/write_all.h"
#include "console/console.h"
#include "console/terminal_backend.h"
#include "ui/terminal_look.h"

namespace {

void stop_once() {
    static bool stopped = false;
    if (stopped) return;
    stopped = true;
    raise(SIGTSTP);
}

[[noreturn]] void stop_in_resume(Console& con) {
    terminal_seams.inside_resume = stop_once;
    put_text(con, "waiting");
    for (;;) get_key(con);
}

// A main flow stuck where it never waits through the back-end, and so never answers a
// signal: only the handlers can end it. Signals wait outside sigsuspend(), so each one
// that comes is marked once, also one sent while the page was still going out.
[[noreturn]] void not_answering(Console& con) {
    sigset_t all, before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    put_text(con, "not answering");
    pause(con, 0);  // the page goes out; no look at the signals follows
    write_all(STDOUT_FILENO, "\x1b[2;1H");
    for (;;) {
        sigsuspend(&before);
        write_all(STDOUT_FILENO, "+");
    }
}

// From inside the first ending signal's handler, once: a second signal at the worst moment.
void interrupt_once() {
    static volatile sig_atomic_t raised = 0;
    if (raised != 0) return;
    raised = 1;
    raise(SIGINT);
}

}  // namespace

int main(int argc, char** argv) {
    TerminalBackend terminal(terminal_look());
    Console con;
    con.backend = &terminal;
    set_color(con, 15, 1);
    clear_screen(con);
    locate(con, 1, 1);
    try {
        const std::string_view mode = argc > 1 ? argv[1] : "";
        if (mode == "--signal-in-handler") terminal_seams.inside_first_signal = interrupt_once;
        if (mode == "--not-answering" || mode == "--signal-in-handler") not_answering(con);
        stop_in_resume(con);
    } catch (const TerminalGone& gone) {
        terminal.end();
        return 128 + gone.signal_number;
    }
}
