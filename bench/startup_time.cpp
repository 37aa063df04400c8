// Time from starting the program until the emulator shows the complete first screen
// (the title over the drill page, down to the last row). Median of several runs; the
// figure includes starting the process and the emulator's parsing, so it is an upper
// bound of the program's own share.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "pty_terminal.h"
#include "report.h"

using namespace e2e;
using namespace std::chrono_literals;

int main() {
    constexpr int kRuns = 15;
    RunFolder folder;
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        auto start = std::chrono::steady_clock::now();
        Terminal terminal(program_path(), folder.path());
        // Curses sends rows top to bottom: the cyan last row completes the screen.
        bool complete = terminal.wait_until(
            [&] {
                return terminal.text(21, 26, 27) == " Press any key to continue " &&
                       terminal.text(9, 8, 13) == "SatzWandlerei" && terminal.cell(25, 80).bg == 6;
            },
            5000ms);
        auto end = std::chrono::steady_clock::now();
        if (!complete) {
            std::fprintf(stderr, "the first screen did not appear\n%s",
                         terminal.screen_text().c_str());
            return 1;
        }
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(times.begin(), times.end());
    std::printf("start to first complete screen, %d runs: min %.1f ms, max %.1f ms\n", kRuns,
                times.front(), times.back());
    report("start to first complete screen (median)", times[times.size() / 2], "ms", 30);
    return 0;
}
