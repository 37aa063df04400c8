// Peak resident memory of the program (VmHWM) after the title, a question, a few typed
// letters and the results screen, read just before the exit is confirmed. Its floor is
// a minimal curses program that has shown a page and three keys, compiled as C++ and
// linked exactly as the program is; the two linked with no shared objects are shown
// beside them, for information.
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

long floor_peak_kb(const char* floor) {
    RunFolder folder;
    Options options;
    options.args = {"--pair1"};
    Terminal probe(floor, folder.path(), options);
    probe.send("abc");
    probe.wait_for_text(12, 40, "c");
    return status_kb(probe.pid(), "VmHWM");
}

// The program's peak after a short session, or -1.
long program_peak_kb(const char* program) {
    RunFolder folder;
    Terminal terminal(program, folder.path());
    if (!step(terminal, "", "Press any key to continue") || !step(terminal, "x", "RODIZAV"))
        return -1;
    terminal.send("enrstaid");
    terminal.wait_quiet(100ms);
    if (!step(terminal, "\x1b", "Results of Practice Session") ||
        !step(terminal, " ", "Exit from program."))
        return -1;
    long peak = status_kb(terminal.pid(), "VmHWM");
    std::printf("  %s: resident now %ld kB, peak %ld kB\n", program,
                status_kb(terminal.pid(), "VmRSS"), peak);
    terminal.send("y");
    terminal.wait_exit(std::chrono::milliseconds(8000));  // the farewell takes about five seconds
    return peak;
}

}  // namespace

int main() {
    report_heading("Peak memory");
    const long peak = program_peak_kb(program_path());
    if (peak < 0) return 1;
    const double floor = floor_peak_kb(SATZ_CURSES_FLOOR) / 1024.0;
    report("peak resident memory (VmHWM)", peak / 1024.0, "MB", floor + 1, floor,
           "minimal curses, linked alike");
#ifdef SATZ_PROGRAM_STATIC
    const long whole = program_peak_kb(SATZ_PROGRAM_STATIC);
    if (whole < 0) return 1;
    std::printf(
        "  linked with no shared objects (SATZ_STATIC): program %.2f MB, minimal curses "
        "%.2f MB\n",
        whole / 1024.0, floor_peak_kb(SATZ_CURSES_FLOOR_STATIC) / 1024.0);
#endif
    return 0;
}
