// What the files of the terminal back-end share: the back-end's state, and what each file
// lends the others. Included only by console/terminal_*.cpp, the files that know curses.
#pragma once

#include <curses.h>
#include <time.h>

#include <bitset>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "console/key_decoder.h"
#include "console/terminal_backend.h"

namespace terminal {

// The monotonic clock, read through the C library as std::chrono::steady_clock reads it;
// that one's now() is a call into the C++ library, in pages of it the program would
// touch for nothing else (each such page costs resident memory).
struct SteadyClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<SteadyClock>;
    static constexpr bool is_steady = true;
    static time_point now() noexcept {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return time_point(std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec));
    }
};

enum class ColourMode { sixteen, eight, none };

// terminal_signals.cpp: the handlers, and what they need to give the terminal back.
void install_signal_handlers();
void restore_signal_actions();
// Keeps the terminal's modes from before curses, for a handler to set again.
void keep_shell_modes();
// Whether curses has the terminal, so that a handler must give it back.
void set_program_mode(bool on);
void set_leave_bytes(const std::string& bytes);
// The end of the pipe that the handlers write to, for a wait to wake up.
int wake_pipe_fd();
void empty_wake_pipe();
// While `backend` lives, std::terminate gives the terminal back first.
void end_on_terminate(TerminalBackend* backend);
void forget_on_terminate(TerminalBackend* backend);

// terminal_terminfo.cpp: what the terminal's description says.
bool terminal_is_usable();
std::vector<KeySequence> terminfo_keys();
std::string leave_sequence(int rows);
std::string enter_sequence();

}  // namespace terminal

struct TerminalBackend::State {
    explicit State(const TerminalLook& look) : look(look) {}

    TerminalLook look;  // the program's main and highlight colours and its size request
    SCREEN* screen = nullptr;
    bool ended = false;
    terminal::ColourMode colours = terminal::ColourMode::none;
    KeyDecoder decoder;  // bytes from the terminal to keys; holds the keys not yet taken
    // Key presses decoded when the last screen went out: keys after it answer that screen,
    // so the next wait counts them as new (the program cannot be told apart from a slow
    // typist otherwise).
    unsigned long presses_at_show = 0;
    bool screen_fresh = false;  // a screen went out and no wait or sleep followed yet
    // When a look at the terminal last found nothing more to read; none when input came
    // since, or a sleep ended: another look a moment later would only find the same.
    std::optional<terminal::SteadyClock::time_point> input_seen_empty_at;
    bool page_due = false;  // a page was handed over that has not gone out yet
    terminal::SteadyClock::time_point shown_at{};  // when a screen last went out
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
    // The glyphs of the program's character set that the locale's character set cannot
    // hold (box lines and shading in ISO-8859-1, say): drawn with the terminal's own
    // line-drawing set instead, or an ASCII stand-in.
    std::bitset<256> needs_stand_in;

    // terminal_paint.cpp
    void set_up_colours();
    void find_stand_ins();
    void use_main_colours_in_pair0(bool main);
    short pair_of(int fg, int bg);
    attr_t attrs_of(int& fg, int bg) const;
    void cell_to_curses(const Cell& cell, cchar_t& wide);
    void show_cursor(bool on);
    void paint();
    void show_size_request();
    void on_resize();

    // terminal_signals.cpp
    void resume();
    void check_signals();
    void follow_size(bool repaint);

    // terminal_input.cpp
    size_t read_available(bool ready);
    bool drain(bool ready = false);
    void show_page();
    bool defers_to_next_frame(double seconds);

    void saw_input_empty() { input_seen_empty_at = terminal::SteadyClock::now(); }
    // The keyboard was found empty so lately that a key in between is no older than the
    // page about to go out, and a second look would cost a system call for nothing.
    bool looked_a_moment_ago() const {
        return input_seen_empty_at &&
               terminal::SteadyClock::now() - *input_seen_empty_at < std::chrono::milliseconds(1);
    }
};
