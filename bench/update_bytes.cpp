// Bytes sent to the terminal for one typed key, against the fewest escape sequences that
// could make the same change (a cursor move per run of changed cells, the colours, the
// characters): a key that changes one cell (the key probe), a right letter typed into a
// blank of the drill, and a pop-up of the menu bar opened and closed again. Beside it the
// floor: the changed characters and the shortest cursor moves, without colours.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "pty_terminal.h"
#include "report.h"

using namespace e2e;
using namespace std::chrono_literals;

namespace {

struct Cost {
    size_t sent = 0;     // bytes the program wrote
    size_t minimal = 0;  // the model: cursor moves, colours and characters
    size_t floor = 0;    // characters and the shortest cursor moves only
};

// Characters of the changed cells plus, for each run of them, the shorter of an absolute
// cursor move and a move right on the same row.
size_t floor_bytes(const std::vector<ScreenCell>& before, const std::vector<ScreenCell>& after,
                   int cols) {
    size_t bytes = 0;
    int cursor = -1;  // cell the terminal writes next, -1 when unknown
    for (size_t i = 0; i < after.size() && i < before.size(); ++i) {
        if (after[i] == before[i]) continue;
        int at = static_cast<int>(i);
        if (at != cursor) {
            int row = at / cols + 1;
            int col = at % cols + 1;
            size_t move = ("\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H").size();
            if (cursor >= 0 && cursor / cols == at / cols)
                move = std::min(move, ("\x1b[" + std::to_string(at - cursor) + "C").size());
            bytes += move;
        }
        bytes += after[i].text.size();
        cursor = at + 1;
    }
    return bytes;
}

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
    cost.floor = floor_bytes(before, terminal.snapshot(), terminal.cols());
    return cost;
}

// Opens a pop-up with `key`, waits until `shown` stands at (row, col), closes it with Esc
// and waits until the screen is as before; the model and floor count both changes.
Cost popup_cost(Terminal& terminal, const std::string& key, int row, int col,
                const std::string& shown) {
    std::vector<ScreenCell> before = terminal.snapshot();
    size_t start = terminal.output().size();
    Cost cost;
    terminal.send(key);
    if (!terminal.wait_for_text(row, col, shown, 1000ms)) return cost;
    terminal.wait_quiet(50ms);
    std::vector<ScreenCell> open = terminal.snapshot();
    terminal.send("\x1b");
    terminal.wait_until([&] { return terminal.snapshot() == before; }, 1000ms);
    terminal.wait_quiet(50ms);
    std::vector<ScreenCell> after = terminal.snapshot();
    int cols = terminal.cols();
    cost.sent = terminal.output().size() - start;
    cost.minimal =
        minimal_update_bytes(before, open, cols) + minimal_update_bytes(open, after, cols);
    cost.floor = floor_bytes(before, open, cols) + floor_bytes(open, after, cols);
    return cost;
}

void print(const char* what, const Cost& cost) {
    std::printf("%s: %zu bytes sent, %zu bytes minimal, floor %zu\n", what, cost.sent, cost.minimal,
                cost.floor);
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
    // F4 opens the verb forms over the question; Esc closes the bar and the question is
    // drawn again, identical.
    Cost popup = popup_cost(drill, "\x1bOS", 3, 29, " Infinitive:");
    if (popup.minimal == 0) {
        std::fprintf(stderr, "the verb forms did not open\n%s", drill.screen_text().c_str());
        return 1;
    }
    print("one pop-up opened and closed (F4, Esc)", popup);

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
