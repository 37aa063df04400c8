// Many practice sessions in one run of the program on the scripted back-end, with random
// keys and random settings (`make soak`, under AddressSanitizer). Each session gets fresh
// settings; its questions get wrong keys, menu keys, keys during pauses, right letters and
// shown answers; the exit question is declined until the last session, which is confirmed.
// Fails if the heap in use at the end is more than a small margin above the heap in use
// after the first hundred sessions (the sanitizers end it at once on a memory error, and
// report leaks at the exit).
//
//   soak [SESSIONS [SEED]]     default 1000 sessions, seed 1
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "base/errors.h"
#include "console/keys.h"
#include "console/scripted_backend.h"
#include "files/settings.h"
#include "session/driver.h"
#include "session/question.h"
#include "test_support.h"

#if defined(__SANITIZE_ADDRESS__)
// From the AddressSanitizer run-time (g++ ships no header for it): bytes the program has
// allocated and not freed.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

namespace {

// Growth of the heap in use allowed between the baseline and the end.
constexpr long kMarginBytes = 64 * 1024;
// Keys one session may take before it is ended with Esc.
constexpr int kMostKeysPerSession = 4000;

// Keys picked at random besides the right letters: wrong letters, menus, lists, the
// manual, arrows, Esc (which ends the session early).
const char* const kNoiseKeys =
    "a e n r s t x q ä ö ü ß Ä 1 , ← Space Enter Tab Backspace F1 F2 F3 F4 F5 F6 F7 F8 F9 "
    "Up Down Left Right Home End PgUp PgDn Alt+A Alt+O Alt+U Alt+S Alt+X Ctrl+S";

const float kSpeeds[] = {0.0625f, 0.125f, 0.25f, 0.5f, 1, 2, 4, 8, 16, 32, 64, 128, 256};

long heap_in_use() {
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<long>(__sanitizer_get_current_allocated_bytes());
#else
    return static_cast<long>(mallinfo2().uordblks);
#endif
}

long resident_kb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

bool shows(const Page& page, int row, int col, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i)
        if (page[(row - 1) * kCols + (col - 1) + static_cast<int>(i)].ch !=
            static_cast<unsigned char>(text[i]))
            return false;
    return true;
}

// A settings file of random switches, at least one tense on, and one of the speeds.
std::string random_settings(std::mt19937& random) {
    Settings s;
    for (Tense t : kTenses) s.tenses[t] = random() % 2;
    if (s.tenses == TenseSet{.on = {}}) s.tenses[kTenses[random() % kTenseCount]] = true;
    for (const OptionSwitch& option : kOptionSwitches) option.set(s, random() % 2);
    s.praise_speed = kSpeeds[random() % std::size(kSpeeds)];
    return settings_text(s);
}

struct Soak {
    ScriptedBackend& backend;
    Program& p;
    std::mt19937 random;
    std::vector<ScriptStep> noise;  // keys of kNoiseKeys
    int sessions_wanted = 0;        // sessions to run; the last one's exit is confirmed
    int baseline_after = 0;         // sessions after which the baseline is taken
    int sessions = 0;               // sessions that reached the exit question
    int session_keys = 0;           // keys sent in the current session
    long baseline_heap = -1;
    long baseline_rss = -1;
    long judged_keys = 0;    // judged keystrokes over all sessions
    long perfect_items = 0;  // perfect items over all sessions
    long final_heap = -1;    // at the last exit question
    long final_rss = -1;

    void send(const std::string& key, bool during_pause = false) {
        backend.script.push_back({key, during_pause});
        ++session_keys;
    }

    void answer() {
        const Sentence& s = sentence_of(p.words, blanked_voice(p.question.direction));
        for (int b = 1; b <= s.blank_count; ++b)
            for (char c : s.blanks[b]) send(std::string(1, c));
    }

    // Called at every key wait. Keys left over from a burst (a question that ended
    // sooner) never reach the exit question: it gets its answer here.
    void next_keys() {
        const bool exit_question =
            shows(backend.shown, 8, 22, "Exit from program.  Are you sure?  Y/N");
        if (!exit_question && backend.next_step < backend.script.size()) return;
        // Keys already delivered are dropped, so the script does not grow with the run.
        backend.script.clear();
        backend.next_step = 0;
        if (exit_question) {
            ++sessions;
            session_keys = 0;
            judged_keys += p.scores.total_keys;
            perfect_items += p.scores.perfect_items;
            if (sessions == baseline_after) {
                baseline_heap = heap_in_use();
                baseline_rss = resident_kb();
            }
            if (sessions >= sessions_wanted) {
                final_heap = heap_in_use();
                final_rss = resident_kb();
                return send("y");
            }
            // The exit question has saved the settings; the next session reads these.
            write_file(p.settings_file(), random_settings(random));
            return send(random() % 2 ? "n" : "N");
        }
        if (session_keys > kMostKeysPerSession) return send("\x1b");
        const unsigned roll = random() % 100;
        if (roll < 55) {
            answer();
        } else if (roll < 90) {
            for (unsigned n = 1 + random() % 4; n > 0; --n) {
                const ScriptStep& key = noise[random() % noise.size()];
                send(key.key, random() % 8 == 0);
            }
        } else if (roll < 98) {
            send(extended_key(scan::kF10));  // the answer is shown
        } else {
            send("\x1b");
        }
        // No blanks to fill (the title, a pop-up over a finished answer): any key.
        if (backend.script.empty()) send(noise[random() % noise.size()].key);
    }
};

}  // namespace

int main(int argc, char** argv) {
    const int sessions = argc > 1 ? std::atoi(argv[1]) : 1000;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 1;
    if (sessions < 2) {
        std::fprintf(stderr, "usage: soak [SESSIONS (at least 2) [SEED]]\n");
        return 2;
    }
    TempDir dir;
    std::filesystem::copy_file(SATZ_DATA_DIR "/passmanu.doc", dir / "passmanu.doc");

    ScriptedBackend backend({});
    Console con;
    con.backend = &backend;
    Program p(con, dir.path);
    Soak soak{backend,
              p,
              std::mt19937(seed),
              parse_keys(kNoiseKeys),
              sessions,
              std::min(100, sessions / 2)};
    write_file(p.settings_file(), random_settings(soak.random));
    backend.on_key_wait = [&] { soak.next_keys(); };

    bool ended = false;
    try {
        run_program(p);
    } catch (const ProgramExit&) {
        ended = true;
    } catch (const ScriptEnded&) {
    }
    const long heap = soak.final_heap;
    std::printf("soak: %d sessions (seed %u), %ld judged keys, %ld perfect items\n", soak.sessions,
                seed, soak.judged_keys, soak.perfect_items);
    std::printf(
        "soak: heap in use after %d sessions %ld bytes, after %d %ld bytes (margin %ld); "
        "resident %ld kB, then %ld kB%s\n",
        soak.baseline_after, soak.baseline_heap, soak.sessions, heap, kMarginBytes,
        soak.baseline_rss, soak.final_rss,
        kSanitized ? " (AddressSanitizer keeps freed memory in quarantine)" : "");
    if (!ended || soak.sessions != sessions) {
        std::fprintf(stderr, "soak: the program did not run the %d sessions to the end\n",
                     sessions);
        return 1;
    }
    if (heap > soak.baseline_heap + kMarginBytes) {
        std::fprintf(stderr, "soak: the heap grew by %ld bytes\n", heap - soak.baseline_heap);
        return 1;
    }
    std::printf("soak: passed\n");
    return 0;
}
