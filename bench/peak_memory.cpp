// Peak resident memory of the program (VmHWM) after the title, a question, a few typed
// letters and the results screen, read just before the exit is confirmed. Its floor is
// a minimal curses program that has shown a page and three keys.
#include <string>

#include "process_stats.h"
#include "pty_terminal.h"
#include "report.h"

using namespace e2e;
using namespace std::chrono_literals;

namespace {

bool step(Terminal& terminal, const char* keys, const std::string& expected) {
    terminal.send(keys);
    bool shown = terminal.wait_until(
        [&] { return terminal.screen_text().find(expected) != std::string::npos; });
    if (!shown)
        std::fprintf(stderr, "'%s' did not appear\n%s", expected.c_str(),
                     terminal.screen_text().c_str());
    return shown;
}

long floor_peak_kb() {
    RunFolder folder;
    Options options;
    options.args = {"--pair1"};
    Terminal probe(SATZ_CURSES_FLOOR, folder.path(), options);
    probe.send("abc");
    probe.wait_for_text(12, 40, "c");
    return status_kb(probe.pid(), "VmHWM");
}

}  // namespace

int main() {
    report_heading("Peak memory");
    RunFolder folder;
    Terminal terminal(program_path(), folder.path());
    if (!step(terminal, "", "Press any key to continue") || !step(terminal, "x", "RODIZAV"))
        return 1;
    terminal.send("enrstaid");
    terminal.wait_quiet(100ms);
    if (!step(terminal, "\x1b", "Results of Practice Session") ||
        !step(terminal, " ", "Exit from program."))
        return 1;
    long peak = status_kb(terminal.pid(), "VmHWM");
    std::printf("  resident now %ld kB, peak %ld kB\n", status_kb(terminal.pid(), "VmRSS"), peak);
    report("peak resident memory (VmHWM)", peak / 1024.0, "MB", 3.5, floor_peak_kb() / 1024.0,
           "minimal curses");
    terminal.send("y");
    terminal.wait_exit(std::chrono::milliseconds(8000));  // the farewell takes about five seconds
    return 0;
}
