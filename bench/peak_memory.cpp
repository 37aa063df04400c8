// Peak resident memory of the program (VmHWM) after the title, a question, a few typed
// letters and the results screen, read just before the exit is confirmed.
#include <fstream>
#include <string>

#include "pty_terminal.h"
#include "report.h"

using namespace e2e;
using namespace std::chrono_literals;

namespace {

long status_kb(pid_t pid, const std::string& name) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(file, line))
        if (line.rfind(name + ":", 0) == 0) return std::stol(line.substr(name.size() + 1));
    return -1;
}

bool step(Terminal& terminal, const char* keys, const std::string& expected) {
    terminal.send(keys);
    bool shown = terminal.wait_until(
        [&] { return terminal.screen_text().find(expected) != std::string::npos; });
    if (!shown)
        std::fprintf(stderr, "'%s' did not appear\n%s", expected.c_str(),
                     terminal.screen_text().c_str());
    return shown;
}

}  // namespace

int main() {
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
    std::printf("resident now %ld kB, peak %ld kB\n", status_kb(terminal.pid(), "VmRSS"), peak);
    report("peak resident memory (VmHWM)", peak / 1024.0, "MB", 8);
    terminal.send("y");
    terminal.wait_exit(std::chrono::milliseconds(8000));  // the farewell takes about five seconds
    return 0;
}
