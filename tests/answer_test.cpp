#include <set>

#include "program_run.h"
#include "session/question.h"

namespace {

// Item 1 in the Present; the passive "Der Ball wird geworfen." carries the blanks.
std::string passdef(const std::string& options) {
    return "1000000\r\n" + options + "\r\n .0625 \r\n";
}

struct Outcome {
    QuestionEnd end = QuestionEnd::finished;
    ScoreState scores;
    int bells = 0;
    std::string praise_row;  // row 21 after the item, blanks trimmed
    std::string passive;     // row 16 text of the passive sentence
};

Outcome answer_item(int item, const std::string& keys, const std::string& options) {
    ProgramRun run(keys, passdef(options));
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
    struct Case {
        const char* name;
        const char* keys;
        const char* options;
        int total, correct, perfect, bells;
        bool shows_gut;
    };
    const Case cases[] = {
        {"all right", "\"wirdgeworfen\"", "11111010", 12, 12, 1, 0, false},
        {"three wrong, then right", "x y z \"wirdgeworfen\"", "11111010", 15, 12, 0, 3, true},
        {"no bell without Sound Beep", "x y z \"wirdgeworfen\"", "10111010", 15, 12, 0, 0, true},
        {"capital for a small letter", "W \"wirdgeworfen\"", "11111010", 13, 12, 0, 1, true},
        {"space first is judged", "Space \"wirdgeworfen\"", "11111010", 13, 12, 0, 1, true},
        {"later spaces are ignored", "w Space i Space Space \"rdgeworfen\"", "11111010", 12, 12, 1,
         0, false},
        {"enter and backspace are wrong", "Enter Backspace \"wirdgeworfen\"", "11111010", 14, 12, 0,
         2, true},
        {"extended keys are ignored", "w Home PgDn F3 \"irdgeworfen\"", "11111010", 12, 12, 1, 0,
         false},
        {"F10 first shows the answer", "F10", "11111010", 0, 0, 0, 0, true},
        {"F10 during the entry", "w i F10", "11111010", 2, 2, 0, 0, true},
        {"nothing blanked", "q", "11111000", 0, 0, 0, 0, true},
        {"switch on, no such word", "q", "11111100", 0, 0, 1, 0, false},
    };
    for (const Case& c : cases) {
        Outcome out = answer_item(1, c.keys, c.options);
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
    Outcome out = answer_item(1, "w i x Esc", "11111010");
    EXPECT_EQ(out.end, QuestionEnd::escaped);
    EXPECT_EQ(out.scores.total_keys, 3);
    EXPECT_EQ(out.scores.correct_keys, 2);
    EXPECT_EQ(out.scores.perfect_items, 0);
    EXPECT_EQ(out.passive, "Der Ball wi__ ________.");
}

TEST(AnswerEntry, UmlautsFromAltKeysPlainLettersAndAGermanKeyboard) {
    // Item 82: "Das Klavierstück wird jeden Tag von dir geübt." with the verbs blanked.
    for (const char* keys : {"\"wirdge\" Alt+U \"bt\"", "\"wirdgeubt\"", "\"wirdgeübt\""}) {
        Outcome out = answer_item(82, keys, "11111010");
        EXPECT_EQ(out.scores.perfect_items, 1) << keys;
        EXPECT_EQ(out.scores.total_keys, 9) << keys;
    }
    Outcome capital = answer_item(82, "\"wirdge\" U u \"bt\"", "11111010");
    EXPECT_EQ(capital.scores.total_keys, 10);
    EXPECT_EQ(capital.scores.perfect_items, 0);
}

TEST(AnswerEntry, RightLettersAreWrittenInTheirOwnCaseAndColour) {
    ProgramRun run("w i", passdef("11111010"));
    run.prepare_question(1);
    try {
        ask_question(run.p);
    } catch (const ScriptEnded&) {
    }
    const Page& s = run.screen();
    EXPECT_EQ(text_of(s, 16, 39, 4), "wi__");
    EXPECT_EQ(cell_of(s, 16, 39), (Cell{'w', 15, 1}));
}

// "Der Ball wird geworfen.": the blanks start in columns 39 and 44 of row 16.
TEST(AnswerEntry, CursorStandsOnTheNextBlankToFill) {
    ProgramRun run("w x i \"rd\" F1 Esc g Esc", passdef("11111010"));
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
        ProgramRun run(keys, passdef("11111010"));
        run.prepare_question(1);
        ask_question(run.p);
        EXPECT_EQ(run.backend.cursor, CursorSpot{}) << keys << ": the praise shows no cursor";
    }
}

TEST(FinishItem, PerfectItemsPraiseWordTravelsAndComesBack) {
    ProgramRun run("\"wirdgeworfen\"", passdef("11111010"));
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
    EXPECT_EQ(cell_of(run.con.pages[0], 21, 4).bg, 4);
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
    ProgramRun run("\"wirdgeworfen\"", "1000000\r\n11111010\r\n 256 \r\n");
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
    ProgramRun run("q \"wirdgeworfen\" ~x ~y", passdef("11111010"));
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
