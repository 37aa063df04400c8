// The console back-end on a real terminal, through ncursesw. Only the back-end's files,
// console/terminal_*.cpp, know about curses: the terminal taken over and given back
// (terminal_backend.cpp), signals (terminal_signals.cpp), the terminal's description
// (terminal_terminfo.cpp), painting (terminal_paint.cpp), and input (terminal_input.cpp).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "console/backend.h"

// Thrown out of a key wait or a sleep when a signal that ends the program arrived
// (SIGINT, SIGTERM, SIGHUP, SIGQUIT, ...), or the terminal went away; main() restores the
// terminal and ends with 128 + signal.
struct TerminalGone {
    int signal_number;
};

// What the program tells the back-end about its own screen; colours are numbered as in a
// Cell. With 16 colours the main colours are pair 0, so the commonest cell, a typed letter
// among them, sends no colour sequence.
struct TerminalLook {
    int main_fg;       // foreground of the main colours
    int main_bg;       // background of the main colours
    int highlight_fg;  // highlighted words: underlined where a terminal without colours reverses
    std::vector<std::string> (*size_request)(int rows, int cols);  // shown while below 80 x 25
};

// A moment inside the signal handling that no signal sent from outside can be timed to hit:
// null in the program; a test program puts in a function that acts there.
struct TerminalSeams {
    // Back from a stop, once the program's terminal modes and screen are set again and
    // before the handlers know the program has the terminal.
    void (*inside_resume)();
    // In the handler of an ending signal that is the first, before it is noted as such.
    void (*inside_first_signal)();
};
extern TerminalSeams terminal_seams;

class TerminalBackend : public Backend {
  public:
    // Takes over the terminal (curses mode, keypad, colours, signal handlers).
    explicit TerminalBackend(const TerminalLook& look);
    // Restores the terminal if end() was not called.
    ~TerminalBackend() override;
    TerminalBackend(const TerminalBackend&) = delete;
    TerminalBackend& operator=(const TerminalBackend&) = delete;

    // Gives the terminal back as it was: echo on, cursor visible, screen restored.
    // Safe to call more than once.
    void end();

    void show(const Page& page, CursorSpot cursor) override;
    bool wait_for_key(double seconds) override;
    std::string take_key() override;
    void bell() override;
    double clock_seconds() override;
    void sleep(double seconds) override;

  private:
    struct State;
    std::unique_ptr<State> state_;
};
