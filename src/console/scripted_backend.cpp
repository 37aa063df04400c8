/*
 * Turns a readable key script into steps and plays them back against a simulated clock. Parsing
 * yields a flat list of steps, and one index walks through it, moving a step's key into a queue
 * when the program waits or sleeps; taking a key only empties that queue. Waits and sleeps return
 * at once and just add to the clock, so a run gives the same times on every machine.
 */
#include "console/scripted_backend.h"

#include <map>
#include <stdexcept>

#include "base/cp437.h"
#include "console/keys.h"

namespace {

const std::map<std::string, std::string, std::less<>>& named_keys() {
    static const std::map<std::string, std::string, std::less<>> names = {
        {"F1", extended_key(scan::kF1)},
        {"F2", extended_key(scan::kF2)},
        {"F3", extended_key(scan::kF3)},
        {"F4", extended_key(scan::kF4)},
        {"F5", extended_key(scan::kF5)},
        {"F6", extended_key(scan::kF6)},
        {"F7", extended_key(scan::kF7)},
        {"F8", extended_key(scan::kF8)},
        {"F9", extended_key(scan::kF9)},
        {"F10", extended_key(scan::kF10)},
        {"Home", extended_key(scan::kHome)},
        {"End", extended_key(scan::kEnd)},
        {"PgUp", extended_key(scan::kPgUp)},
        {"PgDn", extended_key(scan::kPgDn)},
        {"Up", extended_key(scan::kUp)},
        {"Down", extended_key(scan::kDown)},
        {"Left", extended_key(scan::kLeft)},
        {"Right", extended_key(scan::kRight)},
        {"Esc", std::string(1, kEsc)},
        {"Enter", std::string(1, kEnter)},
        {"Space", " "},
        {"Tab", "\t"},
        {"Backspace", "\b"},
    };
    return names;
}

// "Alt+" or "Ctrl+" with a letter, in the program's form; "" for any other token.
std::string chord_key(std::string_view token) {
    // The length test comes first because back() on an empty token is undefined.
    if (token.size() != 5 && token.size() != 6) return "";
    const char letter = token.back();
    const int alt = alt_letter_scan(letter);
    if (alt < 0) return "";
    if (token.substr(0, token.size() - 1) == "Alt+") return extended_key(alt);
    // The low five bits give the control code for either case: S (0x53) and s (0x73) both become
    // 19.
    if (token.substr(0, token.size() - 1) == "Ctrl+") return std::string(1, letter & 0x1F);
    return "";
}

}  // namespace

std::vector<ScriptStep> parse_keys(std::string_view script) {
    std::vector<ScriptStep> steps;
    size_t i = 0;
    while (i < script.size()) {
        if (script[i] == ' ') {
            ++i;
            continue;
        }
        bool during_pause = false;
        // A "~" standing alone, before a blank or at the end, is the tilde character itself.
        if (script[i] == '~' && i + 1 < script.size() && script[i + 1] != ' ') {
            during_pause = true;
            ++i;
        }
        if (script[i] == '"') {
            size_t close = script.find('"', i + 1);
            if (close == std::string_view::npos) throw std::invalid_argument("unclosed quote");
            // The mark applies to every character of the quote, so ~"ab" needs two pauses to
            // arrive.
            for (char c : cp437(script.substr(i + 1, close - i - 1)))
                steps.push_back({std::string(1, c), during_pause});
            i = close + 1;
            continue;
        }
        size_t end = script.find(' ', i);
        if (end == std::string_view::npos) end = script.size();
        std::string_view token = script.substr(i, end - i);
        auto named = named_keys().find(token);
        if (named != named_keys().end()) {
            steps.push_back({named->second, during_pause});
        } else if (std::string chord = chord_key(token); !chord.empty()) {
            steps.push_back({chord, during_pause});
        } else {
            std::string c = cp437(token);
            // Counted after conversion, so an umlaut of two UTF-8 bytes passes as one character.
            if (c.size() != 1) throw std::invalid_argument("unknown key: " + std::string(token));
            steps.push_back({c, during_pause});
        }
        i = end;
    }
    return steps;
}

ScriptedBackend::ScriptedBackend(std::vector<ScriptStep> steps, double start_clock)
    : script(std::move(steps)), clock(start_clock) {}

void ScriptedBackend::add_keys(std::string_view keys) {
    // Parsing finishes before the first push, so a bad script throws with nothing appended.
    for (auto& step : parse_keys(keys)) script.push_back(step);
}

void ScriptedBackend::show(const Page& page, CursorSpot cursor_spot) {
    shown = page;
    cursor = cursor_spot;
    ++shows;
    if (on_show) on_show(page);
}

bool ScriptedBackend::deliver_pause_key() {
    // Only the next step is looked at: an unmarked key in front holds back marked ones behind it,
    // which keeps the script's order.
    if (next_step >= script.size() || !script[next_step].during_pause) return false;
    queue.push_back(script[next_step++].key);
    return true;
}

bool ScriptedBackend::wait_for_key(double seconds) {
    // Negative means no time limit; zero still counts as a timed wait and can deliver a marked
    // key.
    if (seconds >= 0) {
        // A key due during a pause arrives halfway through the wait.
        if (deliver_pause_key()) {
            // A 10-second wait begun at 36000 ends at 36005, with 5 added to the total.
            clock += seconds / 2;
            waited += seconds / 2;
            pause_key_at = clock;
            return true;
        }
        clock += seconds;
        waited += seconds;
        return false;
    }
    if (on_key_wait) on_key_wait();
    // Checked after the callback, which may still add keys. A marked step that comes up here is
    // delivered like any other.
    if (next_step >= script.size()) throw ScriptEnded{};
    queue.push_back(script[next_step++].key);
    clock += 1;  // the learner takes a moment for each key
    return true;
}

std::string ScriptedBackend::take_key() {
    if (queue.empty()) return "";
    std::string key = queue.front();
    queue.pop_front();
    return key;
}

void ScriptedBackend::sleep(double seconds) {
    clock += seconds;
    slept += seconds;
    // Unlike in a timed wait, the key does not shorten the sleep and is stamped with its end.
    if (deliver_pause_key()) pause_key_at = clock;
}
