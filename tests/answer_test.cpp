#include <set>

#include "program_run.h"
#include "session/question.h"

namespace {

// Item 1 in the Present; the passive "Der Ball wird geworfen." carries the blanks of the
// verbs, the bell sounds, the flag is the fastest.
const Settings kVerbs = [] {
    Settings s = kAllTenses;
    s.tenses = only_tenses({Tense::present});
    return s;
}();
// The same without the bell.
const Settings kVerbsNoBell = [] {
    Settings s = kVerbs;
    s.beep = false;
    return s;
}();
// The active "Man wirft den Ball." carries the blank of the verb.
const Settings kActiveVerb = [] {
    Settings s = kVerbs;
    s.direction = Direction::rodizav_to_active;
    return s;
}();
const Settings kActiveVerbNoBell = [] {
    Settings s = kActiveVerb;
    s.beep = false;
    return s;
}();

struct Outcome {
    QuestionEnd end = QuestionEnd::finished;
    ScoreState scores;
    int bells = 0;
    std::string praise_row;  // row 21 after the item, blanks trimmed
    std::string passive;     // row 16 text of the passive sentence
};

Outcome answer_item(int item, const std::string& keys, const Settings& settings = kVerbs) {
    ProgramRun run(keys, settings);
    run.prepare_question(item);
    Outcome out;
    try {
        out.end = ask_question(run.p);
    } catch (const ScriptEnded&) {
        ADD_FAILURE() << "the item did not end with keys: " << keys;
    }
    out.scores = run.p.scores;
    out.bells = run.backend.bells;
    out.praise_row = row_of(run.con.pages[0], 21);
    out.passive = text_of(run.con.pages[0], 16, 30, 23);
    return out;
}

TEST(AnswerEntry, KeystrokesAreCountedAsTheyAreJudged) {
    // No blank switch on; only the subjects', which the passive, having no agent, lacks.
    Settings nothing = kVerbs;
    nothing.blanks = only_blanks({});
    Settings subjects = kVerbs;
    subjects.blanks = only_blanks({BlankKind::subject});
    struct Case {
        const char* name;
        const char* keys;
        Settings settings;
        int total, correct, perfect, bells;
        bool shows_gut;
    };
    const Case cases[] = {
        {"all right", "\"wirdgeworfen\"", kVerbs, 12, 12, 1, 0, false},
        {"three wrong, then right", "x y z \"wirdgeworfen\"", kVerbs, 15, 12, 0, 3, true},
        {"no bell without Sound Beep", "x y z \"wirdgeworfen\"", kVerbsNoBell, 15, 12, 0, 0, true},
        {"capital for a small letter", "W \"wirdgeworfen\"", kVerbs, 13, 12, 0, 1, true},
        {"space first is judged", "Space \"wirdgeworfen\"", kVerbs, 13, 12, 0, 1, true},
        {"later spaces are ignored", "w Space i Space Space \"rdgeworfen\"", kVerbs, 12, 12, 1, 0,
         false},
        {"enter and backspace are wrong", "Enter Backspace \"wirdgeworfen\"", kVerbs, 14, 12, 0, 2,
         true},
        {"extended keys are ignored", "w Home PgDn F3 \"irdgeworfen\"", kVerbs, 12, 12, 1, 0,
         false},
        {"F10 first shows the answer", "F10", kVerbs, 0, 0, 0, 0, true},
        {"F10 during the entry", "w i F10", kVerbs, 2, 2, 0, 0, true},
        {"nothing blanked", "q", nothing, 0, 0, 0, 0, true},
        {"switch on, no such word", "q", subjects, 0, 0, 1, 0, false},
    };
    for (const Case& c : cases) {
        Outcome out = answer_item(1, c.keys, c.settings);
        EXPECT_EQ(out.end, QuestionEnd::finished) << c.name;
        EXPECT_EQ(out.scores.total_keys, c.total) << c.name;
        EXPECT_EQ(out.scores.correct_keys, c.correct) << c.name;
        EXPECT_EQ(out.scores.perfect_items, c.perfect) << c.name;
        EXPECT_EQ(out.bells, c.bells) << c.name;
        if (c.shows_gut) {
            EXPECT_EQ(out.praise_row, "Gut!") << c.name;
        } else {
            EXPECT_NE(out.praise_row, "") << c.name;
        }
        EXPECT_EQ(out.passive, "Der Ball wird geworfen.") << c.name << ": every blank filled";
    }
}

TEST(AnswerEntry, EscInTheMiddleEndsTheSessionKeepingTheKeystrokes) {
    Outcome out = answer_item(1, "w i x Esc");
    EXPECT_EQ(out.end, QuestionEnd::escaped);
    EXPECT_EQ(out.scores.total_keys, 3);
    EXPECT_EQ(out.scores.correct_keys, 2);
    EXPECT_EQ(out.scores.perfect_items, 0);
    EXPECT_EQ(out.passive, "Der Ball wi__ ________.");
}

TEST(AnswerEntry, UmlautsFromAltKeysPlainLettersAndAGermanKeyboard) {
    // Item 82: "Das Klavierstück wird jeden Tag von dir geübt." with the verbs blanked.
    for (const char* keys : {"\"wirdge\" Alt+U \"bt\"", "\"wirdgeubt\"", "\"wirdgeübt\""}) {
        Outcome out = answer_item(82, keys);
        EXPECT_EQ(out.scores.perfect_items, 1) << keys;
        EXPECT_EQ(out.scores.total_keys, 9) << keys;
    }
    Outcome capital = answer_item(82, "\"wirdge\" U u \"bt\"");
    EXPECT_EQ(capital.scores.total_keys, 10);
    EXPECT_EQ(capital.scores.perfect_items, 0);
}

// Item 63's active "Man ißt das Frühstück schon um 6 Uhr." carries the verb's blank: "ss"
// is typed in the current spelling, ß (or s for it) in the traditional one.
TEST(AnswerEntry, TheBlanksAreInTheChosenSpelling) {
    Settings current = kActiveVerbNoBell;
    current.current_spelling = true;
    Settings traditional = kActiveVerbNoBell;
    traditional.current_spelling = false;
    struct Case {
        const char* name;
        Settings settings;
        const char* keys;
        int total, correct, perfect;
    };
    const Case cases[] = {
        {"ss in the current spelling", current, "\"isst\"", 4, 4, 1},
        {"no ß in the current spelling", current, "i ß \"sst\"", 5, 4, 0},
        {"ß in the traditional spelling", traditional, "\"ißt\"", 3, 3, 1},
        {"s for ß in the traditional spelling", traditional, "\"ist\"", 3, 3, 1},
        {"no ss in the traditional spelling", traditional, "\"isst\"", 4, 3, 0},
    };
    for (const Case& c : cases) {
        const Outcome out = answer_item(63, c.keys, c.settings);
        EXPECT_EQ(out.scores.total_keys, c.total) << c.name;
        EXPECT_EQ(out.scores.correct_keys, c.correct) << c.name;
        EXPECT_EQ(out.scores.perfect_items, c.perfect) << c.name;
    }
}

TEST(AnswerEntry, RightLettersAreWrittenInTheirOwnCaseAndColour) {
    ProgramRun run("w i", kVerbs);
    run.prepare_question(1);
    try {
        ask_question(run.p);
    } catch (const ScriptEnded&) {
    }
    const Page& s = run.screen();
    EXPECT_EQ(text_of(s, 16, 39, 4), "wi__");
    EXPECT_EQ(cell_of(s, 16, 39), cell_in(ColorRole::rodizav_words, 'w'));
}

// "Der Ball wird geworfen.": the blanks start in columns 39 and 44 of row 16.
TEST(AnswerEntry, CursorStandsOnTheNextBlankToFill) {
    ProgramRun run("w x i \"rd\" F1 Esc g Esc", kVerbs);
    run.prepare_question(1);
    EXPECT_EQ(ask_question(run.p), QuestionEnd::escaped);
    const std::vector<CursorSpot> expected = {
        {16, 39},                      // the question waits for the first letter
        {16, 40},                      // after "w"
        {16, 40},                      // a wrong letter leaves it where it is
        {16, 41}, {16, 42}, {16, 44},  // from the end of a word to the next blank
        {},                            // none in the help menu
        {16, 44},                      // back from the menu bar
        {16, 45},
    };
    EXPECT_EQ(run.cursors, expected);
    EXPECT_EQ(run.con.cursor_spot, CursorSpot{}) << "hidden once the entry ends";
}

TEST(AnswerEntry, CursorIsHiddenOnceTheAnswerIsComplete) {
    for (const char* keys : {"\"wirdgeworfen\"", "w F10"}) {
        ProgramRun run(keys, kVerbs);
        run.prepare_question(1);
        ask_question(run.p);
        EXPECT_EQ(run.backend.cursor, CursorSpot{}) << keys << ": the praise shows no cursor";
    }
}

// A page handed over while the answer is typed, with the clock at that moment.
struct Shown {
    Page page;
    double clock;
};

// First blank of row `row` at the first key wait, or 0.
int first_blank(const Page& page, int row) {
    for (int col = 1; col <= kCols; ++col)
        if (cell_of(page, row, col).ch == '_') return col;
    return 0;
}

// A refused key shows on its blank in the refused key's colours until the next key or
// 0.3 s, then the blank is back as it was; the bell and the score go on as before.
TEST(AnswerEntry, RefusedKeyShowsOnItsBlankForAMoment) {
    const unsigned char dot = 0xFA;
    struct Case {
        const char* name;
        const char* keys;
        Settings settings;
        int row;              // the row of the sentence with the blanks
        int letters_before;   // right letters typed before the refused key
        unsigned char shown;  // what the refused key shows
        double lasts;         // seconds it shows
        int bells, total, correct;
    };
    // Passive: "Der Ball wird geworfen." (12 letters); active: "Man wirft den Ball." (5).
    const Case cases[] = {
        {"wrong letter, bell on", "x \"wirdgeworfen\"", kVerbs, 16, 0, 'x', 0.3, 1, 13, 12},
        {"wrong letter, bell off", "x \"wirdgeworfen\"", kVerbsNoBell, 16, 0, 'x', 0.3, 0, 13, 12},
        {"the right letter at once ends it", "x ~w \"irdgeworfen\"", kVerbs, 16, 0, 'x', 0.15, 1,
         13, 12},
        {"a capital", "w I \"irdgeworfen\"", kVerbs, 16, 1, 'I', 0.3, 1, 13, 12},
        {"Space as the first key", "Space \"wirdgeworfen\"", kVerbs, 16, 0, dot, 0.3, 1, 13, 12},
        {"Enter", "\"wi\" Enter \"rdgeworfen\"", kVerbs, 16, 2, dot, 0.3, 1, 13, 12},
        {"Backspace", "w Backspace \"irdgeworfen\"", kVerbs, 16, 1, dot, 0.3, 1, 13, 12},
        {"an umlaut from Alt+A", "w Alt+A \"irdgeworfen\"", kVerbs, 16, 1, 0x84, 0.3, 1, 13, 12},
        {"active sentence", "\"wi\" q \"rft\"", kActiveVerb, 10, 2, 'q', 0.3, 1, 6, 5},
        {"active sentence, bell off", "q \"wirft\"", kActiveVerbNoBell, 10, 0, 'q', 0.3, 0, 6, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun run(c.keys, c.settings);
        run.prepare_question(1);
        std::vector<Shown> shown;
        run.backend.on_show = [&](const Page& page) { shown.push_back({page, run.backend.clock}); };
        EXPECT_EQ(ask_question(run.p), QuestionEnd::finished);

        const int col = first_blank(run.screen(0), c.row) + c.letters_before;
        ASSERT_GT(col, c.letters_before) << "no blank on row " << c.row;
        const Cell blank = cell_of(run.screen(0), c.row, col);
        size_t flash = 0;
        int flashes = 0;
        for (size_t i = 0; i < shown.size(); ++i) {
            if (painted_in(cell_of(shown[i].page, c.row, col), ColorRole::refused_key)) {
                flash = i;
                ++flashes;
            }
        }
        ASSERT_EQ(flashes, 1) << "one screen shows the refused key";
        EXPECT_EQ(cell_of(shown[flash].page, c.row, col), cell_in(ColorRole::refused_key, c.shown));
        ASSERT_LT(flash + 1, shown.size());
        EXPECT_EQ(cell_of(shown[flash + 1].page, c.row, col), blank) << "then the blank";
        EXPECT_NEAR(shown[flash + 1].clock - shown[flash].clock, c.lasts, 1e-9);
        // Everywhere else the screen is the one before the refused key.
        Page without_flash = shown[flash].page;
        without_flash[(c.row - 1) * kCols + col - 1] = blank;
        EXPECT_EQ(without_flash, shown[flash + 1].page);

        EXPECT_EQ(run.backend.bells, c.bells);
        EXPECT_EQ(run.p.scores.total_keys, c.total);
        EXPECT_EQ(run.p.scores.correct_keys, c.correct);
        EXPECT_EQ(run.p.scores.perfect_items, 0);
        EXPECT_EQ(row_of(run.con.pages[0], 21), "Gut!");
        EXPECT_EQ(first_blank(run.con.pages[0], c.row), 0) << "every blank filled";
    }
}

// Keys that reach the program together with a refused key end its showing before it is
// seen, and are taken in their order, none lost.
TEST(AnswerEntry, KeysTypedTogetherWithARefusedKeyAreAllTaken) {
    ProgramRun run("\"rdgeworfen\"", kVerbs);
    run.prepare_question(1);
    bool typed = false;
    run.backend.on_key_wait = [&] {
        if (typed) return;
        typed = true;
        run.backend.queue = {"w", "x", "i"};  // "x" refused between two right letters
    };
    int flashes = 0;
    run.backend.on_show = [&](const Page& page) {
        flashes += painted_in(cell_of(page, 16, 40), ColorRole::refused_key);
    };
    ASSERT_EQ(ask_question(run.p), QuestionEnd::finished);
    EXPECT_EQ(flashes, 0);
    EXPECT_EQ(text_of(run.con.pages[0], 16, 30, 23), "Der Ball wird geworfen.");
    EXPECT_EQ(run.p.scores.total_keys, 13) << "x and the twelve letters";
    EXPECT_EQ(run.p.scores.correct_keys, 12);
}

// After a refused key the cursor is back on the blank the next letter goes to.
TEST(AnswerEntry, CursorIsBackOnItsBlankAfterARefusedKey) {
    ProgramRun run("w x", kVerbs);
    run.prepare_question(1);
    std::vector<CursorSpot> during;
    run.backend.on_show = [&](const Page& page) {
        if (painted_in(cell_of(page, 16, 40), ColorRole::refused_key))
            during.push_back(run.backend.cursor);
    };
    try {
        ask_question(run.p);
    } catch (const ScriptEnded&) {
    }
    ASSERT_EQ(during.size(), 1u);
    EXPECT_EQ(during[0], CursorSpot{}) << "hidden while the refused key shows in its colours";
    EXPECT_EQ(run.cursors.back(), (CursorSpot{16, 40}));
    EXPECT_EQ(cell_of(run.screen(), 16, 40), cell_of(run.screen(0), 16, 40)) << "the blank";
}

TEST(FinishItem, PerfectItemsPraiseWordTravelsAndComesBack) {
    ProgramRun run("\"wirdgeworfen\"", kVerbs);
    run.prepare_question(1);
    std::vector<int> flag_columns;
    run.backend.on_show = [&](const Page& page) {
        std::string row = text_of(page, 21, 1, 80);
        size_t start = row.find_first_not_of(' ');
        if (start != std::string::npos) flag_columns.push_back(static_cast<int>(start) + 1);
    };
    ask_question(run.p);
    std::string praise = row_of(run.con.pages[0], 21);
    const std::set<std::string> words = {"Gut!",    "Wunderbar!", "Super!", "Fabelhaft!",
                                         "Spitze!", "Weiter so!", "Toll!"};
    EXPECT_TRUE(words.count(praise)) << praise;
    EXPECT_EQ(text_of(run.con.pages[0], 21, 4, static_cast<int>(praise.size())), praise);
    EXPECT_EQ(cell_of(run.con.pages[0], 21, 4), cell_in(ColorRole::message_row, praise[0]));
    ASSERT_FALSE(flag_columns.empty());
    int last = 79 - static_cast<int>(praise.size());
    EXPECT_EQ(*std::max_element(flag_columns.begin(), flag_columns.end()), last + 1)
        << "the word reaches the end of the row";
    EXPECT_EQ(flag_columns.back(), 4);
    EXPECT_EQ(static_cast<int>(flag_columns.size()), 2 * (last - 3) + 2)
        << "one screen per step there and back, with the praise line before and after";
    EXPECT_EQ(run.p.scores.perfect_items, 1);
    // The trip waits in proportion to the speed: 1/16 gives 0.0625 x 10 ms per step, besides
    // the pauses of one and two seconds before and after it.
    EXPECT_NEAR(run.backend.waited, 1 + 2 * (last - 3) * 0.0625 * 0.01 + 2, 1e-9);
}

TEST(FinishItem, AKeyDuringTheFlagEndsTheTripAndTheItem) {
    // At the slowest speed one trip takes minutes; a key pressed on the way ends it at once.
    Settings slowest = kVerbs;
    slowest.praise_speed = kSlowestPraiseSpeed;
    ProgramRun run("\"wirdgeworfen\"", slowest);
    run.prepare_question(1);
    int shows_after_key = 0;
    bool pressed = false;
    run.backend.on_show = [&](const Page& page) {
        if (pressed) {
            ++shows_after_key;
        } else if (text_of(page, 21, 4, 3) == "   " && !row_of(page, 21).empty()) {
            // The flag is on its way: the key arrives during its next step.
            run.backend.add_keys("~k");
            pressed = true;
        }
    };
    ask_question(run.p);
    ASSERT_GE(run.backend.pause_key_at, 0) << "the key arrived";
    EXPECT_LT(run.backend.clock - run.backend.pause_key_at, 1.0)
        << "the item ends within a second of the key";
    EXPECT_TRUE(run.backend.queue.empty()) << "the key is dropped";
    EXPECT_LE(shows_after_key, 1) << "no further step of the flag";
    std::string praise = row_of(run.con.pages[0], 21);
    EXPECT_EQ(text_of(run.con.pages[0], 21, 4, static_cast<int>(praise.size())), praise)
        << "the praise word stands where a finished trip leaves it";
    EXPECT_EQ(run.p.scores.perfect_items, 1);
}

TEST(FinishItem, KeysPressedDuringThePausesAreDroppedByTheNextQuestion) {
    // One wrong letter: no flag, so both keys arrive in the pauses of one and two seconds.
    ProgramRun run("q \"wirdgeworfen\" ~x ~y", kVerbs);
    run.prepare_question(1);
    ask_question(run.p);
    EXPECT_EQ(run.backend.queue.size(), 2u) << "the keys wait";
    run.p.session.session_items[2] = 96;
    run.p.session.question_number = 2;
    try {
        ask_question(run.p);
    } catch (const ScriptEnded&) {
    }
    EXPECT_TRUE(run.backend.queue.empty());
    EXPECT_EQ(run.p.scores.total_keys, 13) << "neither key was judged";
}

}  // namespace
