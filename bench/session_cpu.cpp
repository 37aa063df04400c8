// CPU of whole practice sessions run headless on the scripted back-end (the program's own
// work without a terminal), with the learner-like plan of the real-path session: the first
// session of a fresh process, and the median of the sessions after it.
#include <filesystem>
#include <fstream>

#include "headless_session.h"
#include "report.h"

int main() {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "satz-bench-session";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "passdef", std::ios::binary) << "1111111\r\n11111010\r\n .0625 \r\n";
    const HeadlessRuns runs = headless_session_cpu(dir, 9);
    std::filesystem::remove_all(dir);
    report_heading("A 20-question session, headless (no terminal)");
    report("CPU of the session, headless, cold (fresh process)", runs.cold * 1e3, "ms", 10);
    report("CPU of the session, headless, warm (median of 9)", runs.warm_median * 1e3, "ms", 10);
    return 0;
}
