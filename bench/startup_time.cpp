// Time from starting the program until the emulator shows the complete first screen
// (the title over the drill page, down to the last row). Median of several runs; the
// figure includes starting the process and the emulator's parsing, so it is an upper
// bound of the program's own share. Its floor is the same measure for the minimal curses
// program of the tests, compiled as C++ and linked exactly as the program is (the same
// shared libraries and hardening flags), started in turn with the program in the same run
// (so a busy machine slows both alike). Beside them, for information: the same minimal
// program with the locale's character set, which the program needs for umlauts; the
// program and the minimal one linked with no shared objects (SATZ_STATIC); and the program
// as it was built before the hardening flags, linked with no shared objects.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "process_stats.h"
#include "pty_terminal.h"
#include "report.h"

using namespace e2e;
using namespace std::chrono_literals;

namespace {

struct Start {
    double ms = -1;      // wall-clock milliseconds until the screen was complete
    double cpu_ms = -1;  // the program's CPU milliseconds until then
};

// The start of `program` until `complete` holds; ms is negative on failure.
Start start_time(const char* program, const std::vector<std::string>& args,
                 const std::function<bool(Terminal&)>& complete) {
    RunFolder folder;
    Options options;
    options.args = args;
    auto start = std::chrono::steady_clock::now();
    Terminal terminal(program, folder.path(), options);
    if (!terminal.wait_until([&] { return complete(terminal); }, 5000ms)) {
        std::fprintf(stderr, "the first screen did not appear\n%s", terminal.screen_text().c_str());
        return {};
    }
    Start result;
    result.ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    terminal.wait_idle();
    result.cpu_ms = cpu_seconds(terminal.pid()) * 1e3;
    return result;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The starts of one program over the runs.
struct Starts {
    std::vector<double> ms;      // wall-clock milliseconds of each start
    std::vector<double> cpu_ms;  // CPU milliseconds of each start
    void add(const Start& start) {
        ms.push_back(start.ms);
        cpu_ms.push_back(start.cpu_ms);
    }
};

// The minimal curses program's page is blue down to the last cell.
bool floor_complete(Terminal& t) {
    return t.cell(25, 80).bg == 4;
}

// A figure shown for information beside the target's: its medians on one line.
void print_beside(const char* what, const Starts& starts) {
    std::printf("  %s: %.2f ms wall clock, %.2f ms CPU (medians)\n", what, median(starts.ms),
                median(starts.cpu_ms));
}

// The program's title is complete with the cyan last row (curses sends rows top to bottom).
bool title_complete(Terminal& t) {
    return t.text(21, 26, 27) == " Press any key to continue " &&
           t.text(9, 8, 13) == "SatzWandlerei" && t.cell(25, 80).bg == 6;
}

// One program measured in turn with the others.
struct Contender {
    const char* label;  // how it is named beside the figures
    const char* path;   // the program
    std::vector<std::string> args;
    bool (*complete)(Terminal&);
    Starts starts;
};

}  // namespace

int main() {
    constexpr int kRuns = 31;
    report_heading("Start to the first complete screen");
    print_load("before");
    std::vector<Contender> contenders = {
        {"program", program_path(), {}, title_complete, {}},
        {"minimal curses, linked as the program",
         SATZ_CURSES_FLOOR,
         {"--pair1"},
         floor_complete,
         {}},
        {"minimal curses with the locale's character set (setlocale(LC_CTYPE, \"\"))",
         SATZ_CURSES_FLOOR,
         {"--locale"},
         floor_complete,
         {}},
#ifdef SATZ_PROGRAM_STATIC
        {"program linked with no shared objects (SATZ_STATIC)",
         SATZ_PROGRAM_STATIC,
         {},
         title_complete,
         {}},
        {"minimal curses linked with no shared objects",
         SATZ_CURSES_FLOOR_STATIC,
         {"--pair1"},
         floor_complete,
         {}},
#endif
#ifdef SATZ_PROGRAM_BEFORE
        {"program as built before (-O3 alone, no shared objects)",
         SATZ_PROGRAM_BEFORE,
         {},
         title_complete,
         {}},
#endif
    };
    // Each run starts every contender once, so a change of the machine's load reaches all.
    for (int run = 0; run < kRuns; ++run) {
        for (Contender& c : contenders) {
            Start start = start_time(c.path, c.args, c.complete);
            if (start.ms < 0) {
                std::fprintf(stderr, "%s (%s) did not start\n", c.label, c.path);
                return 1;
            }
            c.starts.add(start);
        }
    }
    print_load("after");
    const Starts& program = contenders[0].starts;
    const Starts& probe = contenders[1].starts;
    std::printf(
        "  program: min %.1f ms, max %.1f ms; minimal curses: min %.1f ms, max %.1f ms (%d runs)\n",
        *std::min_element(program.ms.begin(), program.ms.end()),
        *std::max_element(program.ms.begin(), program.ms.end()),
        *std::min_element(probe.ms.begin(), probe.ms.end()),
        *std::max_element(probe.ms.begin(), probe.ms.end()), kRuns);
    report("start to the first complete screen (median, wall clock)", median(program.ms), "ms",
           median(probe.ms) + 1.5, median(probe.ms), "minimal curses, linked alike");
    report("CPU from start to the first complete screen (median)", median(program.cpu_ms), "ms",
           median(probe.cpu_ms) + 1.5, median(probe.cpu_ms), "minimal curses, linked alike");
    for (size_t i = 2; i < contenders.size(); ++i)
        print_beside(contenders[i].label, contenders[i].starts);
    return 0;
}
