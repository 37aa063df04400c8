// CPU the program uses while it waits for a key, over 10 s: at the title screen and at
// the first question. Read from /proc before and after (user + system time).
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "process_stats.h"
#include "pty_terminal.h"
#include "report.h"

using namespace e2e;
using namespace std::chrono_literals;

namespace {

constexpr auto kWindow = 10s;

// User plus system CPU seconds of a process, from /proc/<pid>/stat (clock ticks).
double stat_cpu_seconds(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Fields after the command name, which is in parentheses and may hold blanks.
    std::istringstream rest(stat.substr(stat.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) stime = std::stol(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void measure(Terminal& terminal, const char* where) {
    terminal.wait_quiet(200ms);
    double coarse = stat_cpu_seconds(terminal.pid());
    double fine = cpu_seconds(terminal.pid());
    auto start = std::chrono::steady_clock::now();
    terminal.wait_until([] { return false; }, std::chrono::duration_cast<Millis>(kWindow));
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double coarse_used = stat_cpu_seconds(terminal.pid()) - coarse;
    double fine_used = cpu_seconds(terminal.pid()) - fine;
    std::printf("%s: %.0f us of CPU in %.1f s (total so far %.1f ms; stat: %.2f s)\n", where,
                fine_used * 1e6, seconds, fine * 1e3, coarse_used);
    if (!(fine > 0)) fine_used = coarse_used;  // no scheduler statistics on this kernel
    report(std::string("idle CPU, ") + where + " (% of one core)", 100 * fine_used / seconds, "%",
           0.5, 0, "no work");
}

}  // namespace

int main() {
    report_heading("CPU while waiting for a key, over 10 s");
    RunFolder folder;
    Terminal terminal(program_path(), folder.path());
    if (!terminal.wait_for_text(21, 26, " Press any key to continue ")) {
        std::fprintf(stderr, "the title screen did not appear\n%s", terminal.screen_text().c_str());
        return 1;
    }
    measure(terminal, "title screen");
    terminal.send("x");
    if (!terminal.wait_for_text(14, 5, "RODIZAV")) {
        std::fprintf(stderr, "the question did not appear\n%s", terminal.screen_text().c_str());
        return 1;
    }
    measure(terminal, "first question");
    return 0;
}
