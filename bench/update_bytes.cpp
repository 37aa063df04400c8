// Bytes sent to the terminal for one typed key, against the fewest escape sequences that
// could make the same change (a cursor move per run of changed cells, the colours, the
// characters): a key that changes one cell (the key probe), and a right letter typed
// into a blank of the drill.
#include <cstdio>
#include <string>
#include <vector>

#include "pty_terminal.h"
#include "report.h"

using namespace e2e;
using namespace std::chrono_literals;

namespace {

struct Cost {
    size_t sent = 0;
    size_t minimal = 0;
};

// Sends one key and measures the update it causes; nothing when the screen stays as it was.
Cost key_cost(Terminal& terminal, const std::string& key) {
    std::vector<ScreenCell> before = terminal.snapshot();
    size_t start = terminal.output().size();
    int bells = terminal.bells();
    terminal.send(key);
    terminal.wait_until([&] { return terminal.bells() > bells || terminal.snapshot() != before; },
                        1000ms);
    terminal.wait_quiet(50ms);
    Cost cost;
    cost.sent = terminal.output().size() - start;
    cost.minimal = minimal_update_bytes(before, terminal.snapshot(), terminal.cols());
    return cost;
}

void print(const char* what, const Cost& cost) {
    std::printf("%s: %zu bytes sent, %zu bytes minimal\n", what, cost.sent, cost.minimal);
    std::string line = std::string(what) + " (sent / minimal)";
    report(line.c_str(), static_cast<double>(cost.sent) / static_cast<double>(cost.minimal), "x",
           2.0);
}

}  // namespace

int main() {
    RunFolder folder;
    {
        Options options;
        options.args = {"--one-cell"};
        Terminal probe(key_probe_path(), folder.path(), options);
        probe.wait_until([&] { return probe.cell(25, 80).bg == 4; });
        probe.wait_quiet(50ms);
        key_cost(probe, "a");  // the first key also moves the cursor from afar
        print("one typed key changing one cell", key_cost(probe, "b"));
    }

    Terminal drill(program_path(), folder.path());
    if (!drill.wait_for_text(21, 26, " Press any key to continue ")) return 1;
    drill.send("x");
    if (!drill.wait_for_text(14, 5, "RODIZAV")) return 1;
    drill.wait_quiet(100ms);
    // Letters in the order of their frequency in German: wrong ones ring the bell and
    // change nothing; the first right one fills a cell of the blank.
    for (const char* letter :
         {"e", "n", "i", "s", "r", "a", "t", "d", "h", "u", "l", "c", "g", "m", "o",
          "b", "w", "f", "k", "z", "p", "v", "ü", "ä", "ö", "ß", "j", "y", "x", "q"}) {
        Cost cost = key_cost(drill, letter);
        if (cost.minimal == 0) continue;
        std::string what = std::string("one right letter in the drill ('") + letter + "')";
        print(what.c_str(), cost);
        return 0;
    }
    std::fprintf(stderr, "no letter was accepted\n%s", drill.screen_text().c_str());
    return 1;
}
