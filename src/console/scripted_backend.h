// A back-end for tests: keys come from a script, the clock stands still except when
// the program waits or sleeps, nothing really sleeps, and the bell is counted.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/backend.h"

// Thrown when the program waits for a key and the script has none left: the run ends
// there, and the test reads the screen.
struct ScriptEnded {};

struct ScriptStep {
    std::string key;            // in the form poll_key returns it
    bool during_pause = false;  // arrives during the next timed wait or sleep
};

// Parses a key script of readable names separated by blanks: F1..F10, Up, Down, Left,
// Right, Home, End, PgUp, PgDn, Alt+ or Ctrl+ with a letter (Alt+A, Ctrl+S), Esc, Enter,
// Space, Tab, Backspace, a single character, or a quoted text typed character by
// character ("Ball", UTF-8 allowed).
// A leading "~" makes the key arrive during the next pause instead of at a key wait.
std::vector<ScriptStep> parse_keys(std::string_view script);

class ScriptedBackend : public Backend {
  public:
    explicit ScriptedBackend(std::vector<ScriptStep> script, double start_clock = 10 * 3600.0);

    void show(const Page& page, CursorSpot cursor_spot) override;
    bool wait_for_key(double seconds) override;
    std::string take_key() override;
    void bell() override { ++bells; }
    double clock_seconds() override { return clock; }
    void sleep(double seconds) override;

    // Appends keys to the script.
    void add_keys(std::string_view script);

    std::vector<ScriptStep> script;
    size_t next_step = 0;           // next script step to deliver
    std::deque<std::string> queue;  // keys delivered and not yet taken
    double clock;                   // seconds since midnight
    double slept = 0;               // total time spent in sleep()
    double waited = 0;              // total time spent in timed key waits
    double pause_key_at = -1;       // clock when the last key arrived during a pause
    int bells = 0;
    int shows = 0;        // number of times a page was handed over
    Page shown{};         // the page last handed over
    CursorSpot cursor{};  // the cursor handed over with it
    // Called each time the program blocks for a key, before the next key arrives.
    std::function<void()> on_key_wait;
    // Called with every page handed over, for tests that follow an animation.
    std::function<void(const Page&)> on_show;

  private:
    bool deliver_pause_key();
};
