// Bytes sent to the terminal for one key, beside the model of an escape-sequence writer
// (an absolute cursor move and the colours for every run of changed cells, then the
// characters) and the floor (the changed characters and the shortest cursor moves): for
// the program itself a right letter typed into a blank (the first of a question and later
// ones), a tense change, and a pop-up opened and closed; and for comparison the key probe
// of the tests, a minimal program whose every key changes one cell.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "answer_book.h"
#include "pty_terminal.h"
#include "report.h"

using namespace e2e;
using namespace std::chrono_literals;

namespace {

struct Cost {
    size_t sent = 0;   // bytes the program wrote
    size_t model = 0;  // the model of the change
    size_t floor = 0;  // the floor of the change
    Cost& operator+=(const Cost& o) {
        sent += o.sent;
        model += o.model;
        floor += o.floor;
        return *this;
    }
};

// Sends `key`, waits until `done` holds and the output has paused, and measures the update.
Cost key_cost(Terminal& t, const std::string& key, const std::function<bool()>& done) {
    const std::vector<ScreenCell> before = t.snapshot();
    const ScreenPos cursor_from = t.cursor_position();
    const size_t start = t.output().size();
    t.send(key);
    if (!t.wait_until(done, 3000ms)) {
        std::fprintf(stderr, "no update for the key %s\n%s", hex(key).c_str(),
                     t.screen_text().c_str());
        std::exit(1);
    }
    t.wait_quiet(50ms);
    const std::vector<ScreenCell> after = t.snapshot();
    std::optional<ScreenPos> cursor_to;
    if (t.cursor_visible()) cursor_to = t.cursor_position();
    return {t.output().size() - start,
            model_update_bytes(before, after, t.cols(), cursor_from, cursor_to),
            floor_update_bytes(before, after, t.cols(), cursor_from, cursor_to)};
}

Cost changes_screen(Terminal& t, const std::string& key) {
    const std::vector<ScreenCell> before = t.snapshot();
    return key_cost(t, key, [&] { return t.snapshot() != before; });
}

// The median of each column of several costs.
Cost median(std::vector<Cost> costs) {
    auto mid = [&](size_t Cost::*field) {
        std::vector<size_t> v;
        for (const auto& c : costs) v.push_back(c.*field);
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    return {mid(&Cost::sent), mid(&Cost::model), mid(&Cost::floor)};
}

void print(const std::string& what, const Cost& c) {
    report_bytes(what, static_cast<double>(c.sent), static_cast<double>(c.model),
                 static_cast<double>(c.floor));
}

}  // namespace

int main() {
    report_heading("Bytes sent for one key (target: at most twice the model)");
    RunFolder folder;
    {
        Options options;
        options.args = {"--one-cell"};
        Terminal probe(key_probe_path(), folder.path(), options);
        probe.wait_until([&] { return probe.cell(25, 80).bg == 4; });
        probe.wait_quiet(50ms);
        print("key probe (test helper): first key, one cell", changes_screen(probe, "a"));
        std::vector<Cost> later;
        for (const char* key : {"b", "c", "d", "e", "f"})
            later.push_back(changes_screen(probe, key));
        print("key probe (test helper): later keys, one cell (median)", median(later));
    }

    // Every tense, clock, beep and labels on, passive blanks with the verbs blanked.
    std::ofstream(folder.path() / "passdef", std::ios::binary)
        << "1111111\r\n11111010\r\n .0625 \r\n";
    const AnswerBook book = make_answer_book(folder.path() / "passdef");
    Terminal drill(program_path(), folder.path());
    auto answer = [&] {
        return find_answer(book, drill.text(10, kSentenceColumn, kSentenceWidth),
                           drill.text(16, kSentenceColumn, kSentenceWidth));
    };
    if (!drill.wait_for_text(21, 26, " Press any key to continue ")) return 1;
    drill.send("x");
    if (!drill.wait_until([&] { return answer() != nullptr; })) return 1;
    drill.wait_quiet(100ms);

    // Down draws the question again in the next tense.
    const std::string rows = drill.text(10, 1, 80) + drill.text(16, 1, 80);
    print("program: tense change (Down)", key_cost(drill, "\x1bOB", [&] {
              return drill.text(10, 1, 80) + drill.text(16, 1, 80) != rows && answer();
          }));

    // F4 opens the verb forms over the question; Esc closes the bar and the question is
    // drawn again, as it was.
    const std::vector<ScreenCell> question = drill.snapshot();
    Cost popup = key_cost(drill, "\x1bOS", [&] { return drill.text(3, 29, 12) == " Infinitive:"; });
    popup += key_cost(drill, "\x1b", [&] {
        // Only the clock (row 4) may have moved on.
        const std::vector<ScreenCell> now = drill.snapshot();
        for (size_t i = 0; i < now.size(); ++i)
            if (static_cast<int>(i) / drill.cols() != 3 && now[i] != question[i]) return false;
        return true;
    });
    print("program: pop-up opened and closed (F4, Esc)", popup);

    // Right letters: each fills one cell of its blank, and the cursor moves on.
    const std::string letters = *answer();
    if (letters.size() < 3) return 1;
    print("program: right letter, the question's first",
          changes_screen(drill, utf8(letters.substr(0, 1))));
    std::vector<Cost> later;
    for (size_t i = 1; i + 1 < letters.size() && i <= 6; ++i)
        later.push_back(changes_screen(drill, utf8(letters.substr(i, 1))));
    print("program: right letters after it (median of " + std::to_string(later.size()) + ")",
          median(later));
    return 0;
}
