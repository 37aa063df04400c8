// Time from starting the program until the emulator shows the complete first screen
// (the title over the drill page, down to the last row). Median of several runs; the
// figure includes starting the process and the emulator's parsing, so it is an upper
// bound of the program's own share. Its floor is the same measure for the minimal curses of
// the tests, a minimal program on the same back-end and libraries, started in turn with
// the program in the same run (so a busy machine slows both alike); beside it, the same
// minimal program with the locale's character set, which the program needs for umlauts,
// and linked as the program is, with no shared objects.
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

// A floor shown for information beside the target's: its medians on one line.
void print_beside(const char* what, const Starts& starts) {
    std::printf("  minimal curses %s: %.2f ms wall clock, %.2f ms CPU (medians)\n", what,
                median(starts.ms), median(starts.cpu_ms));
}

}  // namespace

int main() {
    constexpr int kRuns = 31;
    report_heading("Start to the first complete screen");
    print_load("before");
    Starts program, probe, localed;
    [[maybe_unused]] Starts whole;
    for (int run = 0; run < kRuns; ++run) {
        // Curses sends rows top to bottom: the cyan last row completes the screen.
        Start p = start_time(program_path(), {}, [](Terminal& t) {
            return t.text(21, 26, 27) == " Press any key to continue " &&
                   t.text(9, 8, 13) == "SatzWandlerei" && t.cell(25, 80).bg == 6;
        });
        Start k = start_time(SATZ_CURSES_FLOOR, {"--pair1"}, floor_complete);
        // The same with the locale's character set, which the program needs for umlauts.
        Start l = start_time(SATZ_CURSES_FLOOR, {"--locale"}, floor_complete);
        if (p.ms < 0 || k.ms < 0 || l.ms < 0) return 1;
#ifdef SATZ_CURSES_FLOOR_WHOLE
        // The same linked with no shared objects, as the program is.
        Start w = start_time(SATZ_CURSES_FLOOR_WHOLE, {"--pair1"}, floor_complete);
        if (w.ms < 0) return 1;
        whole.add(w);
#endif
        program.add(p);
        probe.add(k);
        localed.add(l);
    }
    print_load("after");
    std::printf(
        "  program: min %.1f ms, max %.1f ms; minimal curses: min %.1f ms, max %.1f ms (%d runs)\n",
        *std::min_element(program.ms.begin(), program.ms.end()),
        *std::max_element(program.ms.begin(), program.ms.end()),
        *std::min_element(probe.ms.begin(), probe.ms.end()),
        *std::max_element(probe.ms.begin(), probe.ms.end()), kRuns);
    report("start to the first complete screen (median, wall clock)", median(program.ms), "ms",
           median(probe.ms) + 1.5, median(probe.ms), "minimal curses");
    report("CPU from start to the first complete screen (median)", median(program.cpu_ms), "ms",
           median(probe.cpu_ms) + 1.5, median(probe.cpu_ms), "minimal curses");
    print_beside("with the locale's character set (setlocale(LC_CTYPE, \"\"))", localed);
#ifdef SATZ_CURSES_FLOOR_WHOLE
    print_beside("linked with no shared objects, as the program is", whole);
#endif
    return 0;
}
