// Input and its waits: the bytes the terminal sends read with poll() and read() and handed
// to the key decoder, the Esc delay, waits for a key with or without a time limit, sleeps,
// and the wall clock; and when a page handed over goes out, paced with the waits.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <ctime>
#include <string_view>

#include "base/errors.h"
#include "console/terminal_state.h"

using terminal::SteadyClock;

namespace {

// The rest of a key's bytes must come within this many milliseconds; a lone Esc is the
// Esc key once they have passed.
constexpr int kEscDelayMs = 25;

// Bytes taken from the terminal in one read.
constexpr size_t kReadSize = 256;

// The shortest time between two screen updates of an animation: one frame of a 60 Hz
// display. Steps that come faster are drawn together, as the display would show them.
constexpr double kFrameSeconds = 1.0 / 60;

[[noreturn]] void keyboard_failed() {
    throw FatalError(std::string("Cannot wait for the keyboard: ") + std::strerror(errno));
}

// Waits until standard input is readable, a handler woke us, or `ms` pass (-1: no
// limit). Returns the poll flags of standard input, 0 when it has nothing; `looked` tells
// whether standard input was looked at (not when a signal cut the wait short).
short wait_for_input(int ms, bool& looked) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {terminal::wake_pipe_fd(), POLLIN, 0}};
    int ready = poll(fds, 2, ms);
    if (ready < 0 && errno != EINTR) keyboard_failed();  // waiting again would only spin
    looked = ready >= 0;
    if (ready <= 0) return 0;
    if (fds[1].revents != 0) terminal::empty_wake_pipe();
    return fds[0].revents;
}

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

}  // namespace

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

bool TerminalBackend::wait_for_key(double seconds) {
    State& s = *state_;
    if (s.ended) return false;
    s.check_signals();
    if (seconds >= 0 && s.defers_to_next_frame(seconds)) {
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
    if (!s.ended && seconds > 0 && s.defers_to_next_frame(seconds)) {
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
bool TerminalBackend::State::defers_to_next_frame(double seconds) {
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

void TerminalBackend::bell() {
    State& s = *state_;
    if (s.ended) return;
    if (s.page_due) s.show_page();  // the bell answers what is on the screen
    beep();
}
