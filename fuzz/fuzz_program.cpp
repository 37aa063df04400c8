// The whole program on the scripted back-end, driven by arbitrary key sequences.
//
// Input: three bytes of settings (tense flags, option flags, praise speed), then one byte
// per key: the lower seven bits pick a key of kKeyNames or "the answer" (every letter of
// the shown question's blanks), the eighth bit makes it arrive during the next pause.
//
// Checked at every key wait: the score counters (correct_keys <= total_keys, perfect
// items at most one per question), question_number in 1..21, the settings record as the
// check lists must leave it, the shown page's colours; and that no key costs more than a
// bounded number of screen updates and of seconds on the program's clock. Writes outside
// a page, string or table are caught by the sanitizers and the library's assertions.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/errors.h"
#include "console/keys.h"
#include "console/scripted_backend.h"
#include "fuzz_folder.h"
#include "invariant.h"
#include "session/driver.h"
#include "session/question.h"

namespace {

// Keys the fuzzer picks from, as key script names.
const char* const kKeyNames =
    "a b c d e f g h i j k l m n o p q r s t u v w x y z A B D E G K L M N S U W Y Z "
    "ä ö ü ß Ä Ö Ü é 0 1 2 9 , . - ' ? ← ♪ "
    "F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 Up Down Left Right Home End PgUp PgDn "
    "Esc Enter Space Tab Backspace Alt+A Alt+O Alt+U Alt+S Alt+X Ctrl+S Ctrl+C";

// Stands in the script for "the letters of the shown question's blanks"; replaced by
// them when the program waits for it. No real key has this form.
const std::string kAnswerMarker = std::string(3, '\0');

// Screen updates one key may cause: the farewell slides in about 2,500 steps.
constexpr int kMostShowsPerKey = 5000;
// Program clock one key may take: the slowest praise flag crosses row 21 and back in
// about 150 steps of 2.56 s, unless a key cuts it short.
constexpr double kMostSecondsPerKey = 1000;
constexpr float kSpeeds[] = {0.0625f, 0.125f, 0.25f, 0.5f, 1, 2, 4, 8, 16, 32, 64, 128, 256};

const std::vector<ScriptStep>& key_table() {
    static const std::vector<ScriptStep> table = parse_keys(kKeyNames);
    return table;
}

// The run folder of this process, with the manual in it.
const std::filesystem::path& run_folder() {
    static const std::filesystem::path& folder = [] {
        std::filesystem::copy_file(SATZ_MANUAL_FILE, fuzz_folder() / "passmanu.doc");
        return std::cref(fuzz_folder());
    }();
    return folder;
}

std::string bits(std::uint8_t value, int count) {
    std::string flags;
    for (int i = 0; i < count; ++i) flags += (value >> i) & 1 ? '1' : '0';
    return flags;
}

void check_program(const Program& p) {
    const ScoreState& s = p.scores;
    check(s.correct_keys >= 0 && s.correct_keys <= s.total_keys, "correct_keys <= total_keys");
    check(s.perfect_items >= 0 && s.perfect_items <= p.session.question_number,
          "perfect items at most one per question");
    check(p.session.question_number >= 1 && p.session.question_number <= kQuestionsPerSession + 1,
          "question_number in 1..21");
    check(category_digit(p.session.highlight_category) >= 1 &&
              category_digit(p.session.highlight_category) <= kBlankKindCount,
          "highlight_category is a kind of blank");
    const int tense = tense_number(p.question.current_tense);
    check(tense >= 1 && tense <= kTenseCount, "tense in 1..7");
    check(p.settings.tense_rest.empty() && p.settings.option_rest.empty(),
          "nothing past the switches the file held");
    // The check lists (on the pop-up page) may untick every row for a moment; any key but
    // Space ticks them all again, so no list is ever left that way.
    check(p.con.visible_page == 1 || !(p.settings.tenses == TenseSet{.on = {}}),
          "a tense is practised");
    bool known_speed = false;
    for (float speed : kSpeeds) known_speed = known_speed || p.settings.praise_speed == speed;
    check(known_speed, "praise_speed is one of the thirteen");
}

void check_page(const Page& page, CursorSpot cursor) {
    for (const Cell& c : page) check(c.fg <= 31 && c.bg <= 7, "cell colours in range");
    check(cursor.row == 0 ||
              (cursor.row >= 1 && cursor.row <= kRows && cursor.col >= 1 && cursor.col <= kCols),
          "cursor on the page");
}

std::string answer_letters(const Program& p) {
    const Sentence& s = sentence_of(p.words, blanked_voice(p.question.direction));
    std::string letters;
    for (int b = 1; b <= s.blank_count && b < static_cast<int>(s.blanks.size()); ++b)
        letters += s.blanks[b];
    return letters;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const std::filesystem::path& dir = run_folder();
    static const float kSpeedCount = sizeof kSpeeds / sizeof kSpeeds[0];
    std::string tenses = bits(data[0], 7);
    if (tenses.find('1') == std::string::npos) tenses[0] = '1';
    std::ofstream(dir / "passdef", std::ios::binary)
        << tenses << "\r\n"
        << bits(data[1], 8) << "\r\n"
        << number_text(kSpeeds[data[2] % static_cast<int>(kSpeedCount)]) << "\r\n";

    std::vector<ScriptStep> script;
    const auto& table = key_table();
    for (size_t i = 3; i < size; ++i) {
        size_t pick = data[i] & 0x7F;
        bool during_pause = (data[i] & 0x80) != 0;
        if (pick < table.size())
            script.push_back({table[pick].key, during_pause});
        else
            script.push_back({kAnswerMarker, false});
    }

    ScriptedBackend backend(std::move(script));
    Console con;
    con.backend = &backend;
    Program p(con, dir);
    int shows = 0;
    double clock_at_key = backend.clock;
    backend.on_show = [&](const Page& page) {
        check_page(page, backend.cursor);
        check(++shows <= kMostShowsPerKey, "bounded screen updates per key");
    };
    backend.on_key_wait = [&] {
        check_program(p);
        check(backend.clock - clock_at_key <= kMostSecondsPerKey, "bounded time per key");
        shows = 0;
        clock_at_key = backend.clock;
        while (backend.next_step < backend.script.size() &&
               backend.script[backend.next_step].key == kAnswerMarker) {
            auto at = backend.script.begin() + static_cast<std::ptrdiff_t>(backend.next_step);
            at = backend.script.erase(at);
            for (char c : answer_letters(p)) at = backend.script.insert(at, {{c}, false}) + 1;
        }
    };
    try {
        run_program(p);
    } catch (const ScriptEnded&) {
    } catch (const ProgramExit&) {
    }
    check_program(p);
    return 0;
}
