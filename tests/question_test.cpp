#include "session/question.h"
#include "content/sentence_rows.h"
#include "golden.h"
#include "program_run.h"
#include "session/answer.h"

#include <unistd.h>

#include <cstdlib>

namespace {

// Only the Present, clock and labels on, passive sentence blanked, verbs blanked.
const Settings kPresentOnly = [] {
    Settings s = kAllTenses;
    s.tenses = only_tenses({Tense::present});
    return s;
}();

// kAllTenses with only the tenses in `on`.
Settings only(std::initializer_list<Tense> on) {
    Settings s = kAllTenses;
    s.tenses = only_tenses(on);
    return s;
}

// The tenses that no long passive sentence fits.
const Settings kNoSimpleTense = only({Tense::future, Tense::present_perfect, Tense::past_perfect,
                                      Tense::future_perfect, Tense::modal});

struct Asked {
    QuestionEnd end = QuestionEnd::finished;
    bool script_ran_dry = false;
};

Asked ask(ProgramRun& run) {
    Asked asked;
    try {
        asked.end = ask_question(run.p);
    } catch (const ScriptEnded&) {
        asked.script_ran_dry = true;
    }
    return asked;
}

TEST(QuestionScreen, ItemOneInThePresentAndTheFuture) {
    struct Case {
        Settings settings;
        int active_column;
        const char* active;
        int passive_column;
        const char* passive;
    };
    const Case cases[] = {
        {kPresentOnly, 32, "Man wirft den Ball.", 30, "Der Ball ____ ________."},
        {only({Tense::future}), 30, "Man wird den Ball werfen.", 27,
         "Der Ball ____ ________ ______."},
    };
    for (const Case& c : cases) {
        ProgramRun run("", c.settings);
        run.prepare_question(1);
        ask(run);
        const Page& s = run.screen();
        EXPECT_EQ(text_of(s, 10, c.active_column, 40),
                  std::string(c.active) + std::string(40 - strlen(c.active), ' '))
            << c.active;
        EXPECT_EQ(cell_of(s, 10, c.active_column - 1), cell_in(ColorRole::active_words));
        EXPECT_EQ(text_of(s, 16, c.passive_column, static_cast<int>(strlen(c.passive))), c.passive);
        EXPECT_EQ(cell_of(s, 16, c.passive_column), cell_in(ColorRole::rodizav_words, 'D'))
            << "the subject plain";
        EXPECT_EQ(cell_of(s, 16, c.passive_column + 9), cell_in(ColorRole::rodizav_highlight, '_'))
            << "the verb highlighted";
        EXPECT_EQ(cell_of(s, 10, c.active_column + 4), cell_in(ColorRole::active_highlight, 'w'));
        EXPECT_EQ(run.p.words.active.blank_count, 0);
    }
}

// The direction digit picks the sentence that carries the blanks; a digit no list writes,
// put in by hand, reads as 0, as every switch does.
TEST(QuestionScreen, DirectionDigitPicksTheBlankedSentence) {
    // kPresentOnly with `digit` at the direction's place on the option line.
    auto direction_digit = [](char digit) {
        std::string options = option_line(kPresentOnly);
        options[option_index(OptionKind::direction)] = digit;
        return tense_line(kPresentOnly) + "\r\n" + options + "\r\n .0625 \r\n";
    };
    struct Case {
        std::string passdef;
        int active_blanks, passive_blanks;
    };
    const Case cases[] = {
        {direction_digit('0'), 1, 0},
        {direction_digit('1'), 0, 2},
        {direction_digit('2'), 1, 0},
    };
    for (const Case& c : cases) {
        ProgramRun run("", c.passdef);
        run.prepare_question(1);
        ask(run);
        EXPECT_EQ(run.p.words.active.blank_count, c.active_blanks) << c.passdef;
        EXPECT_EQ(run.p.words.rodizav.blank_count, c.passive_blanks) << c.passdef;
        EXPECT_EQ(text_of(run.screen(), 10, 32, 19),
                  c.active_blanks ? "Man _____ den Ball." : "Man wirft den Ball.")
            << c.passdef;
    }
}

TEST(QuestionScreen, BlanksRecordWordAndColumn) {
    ProgramRun run("", kPresentOnly);
    run.prepare_question(1);
    ask(run);
    const Sentence& passive = run.p.words.rodizav;
    ASSERT_EQ(passive.blank_count, 2);
    EXPECT_EQ(passive.blanks[1], "wird");
    EXPECT_EQ(passive.blank_columns[1], 39);
    EXPECT_EQ(passive.blanks[2], "geworfen");
    EXPECT_EQ(passive.blank_columns[2], 44);
}

TEST(QuestionScreen, QuestionNumberBox) {
    struct Case {
        int question;
        int col;
        const char* text;
    };
    for (Case c : {Case{9, 5, " 9 "}, Case{10, 4, " 10 "}, Case{20, 4, " 20 "}}) {
        ProgramRun run("", kPresentOnly);
        run.prepare_question(1, c.question);
        ask(run);
        EXPECT_EQ(text_of(run.screen(), 5, c.col, static_cast<int>(strlen(c.text))), c.text);
        EXPECT_EQ(text_of(run.screen(), 5, 3, 1), "║");
        EXPECT_EQ(text_of(run.screen(), 5, 8, 1), "║");
    }
}

TEST(QuestionScreen, ClockShowsTheTimeOrShading) {
    ProgramRun on("", kPresentOnly);
    on.prepare_question(1);
    ask(on);
    EXPECT_EQ(text_of(on.screen(), 4, 70, 9), "║ 10:00 ║");
    EXPECT_EQ(cell_of(on.screen(), 4, 72), cell_in(ColorRole::clock, '1'));

    Settings no_clock = kPresentOnly;
    no_clock.clock = false;
    ProgramRun off("", no_clock);
    off.prepare_question(1);
    ask(off);
    for (int row = 3; row <= 5; ++row) {
        EXPECT_EQ(text_of(off.screen(), row, 68, 13), "▒▒▒▒▒▒▒▒▒▒▒▒▒") << row;
        EXPECT_EQ(cell_of(off.screen(), row, 75), cell_in(ColorRole::shade, "▒")) << row;
    }
}

TEST(QuestionScreen, LongPassiveItemsOnlyInPresentOrImperfect) {
    for (int item : {8, 50, 71, 81, 90}) {
        for (int seed = 0; seed < 30; ++seed) {
            ProgramRun run("");
            run.prepare_question(item);
            seed_random(run.con, seed);
            run.p.question.current_item = item;
            choose_tense_and_modal(run.p);
            EXPECT_EQ(run.p.question.current_item, item);
            EXPECT_TRUE(is_simple_tense(run.p.question.current_tense))
                << "item " << item << " seed " << seed;
        }
    }
}

// A passive of exactly 60 characters without its mark is not long: with only the longer
// tenses on, it is asked in one of them, not replaced.
TEST(QuestionScreen, APassiveOfSixtyCharactersIsNotLong) {
    ProgramRun run("", kNoSimpleTense);
    run.prepare_question(1);
    std::string sixty = "Der Ball wird von den Kindern im Garten abends hoch geworfen";
    ASSERT_EQ(sixty.size(), static_cast<size_t>(kLongPassive));
    sixty += ".";
    sixty.resize(kSentenceField, ' ');
    run.p.content.rodizav_sentence[1] = sixty;
    run.p.question.current_item = 1;
    choose_tense_and_modal(run.p);
    EXPECT_EQ(run.p.question.current_item, 1);
    EXPECT_FALSE(is_simple_tense(run.p.question.current_tense));
}

TEST(QuestionScreen, LongItemIsReplacedByTheNextUnusedItemAbove) {
    struct Case {
        int item;
        std::vector<int> used;
        int replacement;
    };
    const Case cases[] = {
        {8, {}, 9},
        {8, {9, 10}, 11},
        {90, {91, 92, 93, 94, 95, 96}, 1},  // the search wraps instead of leaving the tables
        {71, {72}, 73},
    };
    for (const Case& c : cases) {
        ProgramRun run("", kNoSimpleTense);
        run.prepare_question(c.item);
        for (int u : c.used) run.p.session.item_used[u] = true;
        run.p.question.current_item = c.item;
        choose_tense_and_modal(run.p);
        EXPECT_EQ(run.p.question.current_item, c.replacement) << "item " << c.item;
        EXPECT_TRUE(run.p.session.item_used[c.replacement]);
        EXPECT_TRUE(run.p.session.item_used[c.item]) << "the item given up stays used";
        EXPECT_FALSE(is_simple_tense(run.p.question.current_tense));
    }
}

// Runs `body` in a child process that must end within five seconds: a loop that never
// ends fails the test instead of hanging it.
template <typename Body>
void ends_in_time(Body body) {
    EXPECT_EXIT(
        {
            alarm(5);
            body();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "")
        << "still running after five seconds";
}

// Settings with no tense on can only come from a damaged file read past its checks, but
// they must not stop the program: the question is asked in some tense, and Up and Down step.
TEST(QuestionScreen, NoTenseSwitchedOnStillGivesEachQuestionATense) {
    // Item 8 is a long passive, asked in the Present or the Imperfect.
    for (int item : {1, 8, 81}) {
        SCOPED_TRACE("item " + std::to_string(item));
        ends_in_time([&] {
            ProgramRun run("Down Down Up", kAllTenses);
            run.prepare_question(item);
            run.p.settings.tenses = TenseSet{.on = {}};
            ask(run);
            if (run.p.question.current_item != item) std::exit(2);
            const int tense = tense_number(run.p.question.current_tense);
            if (tense < 1 || tense > kTenseCount) std::exit(3);
            if (item != 1 && !is_simple_tense(run.p.question.current_tense)) std::exit(4);
            if (run.waits.size() != 4) std::exit(5);  // the question, then one per key
        });
    }
}

// With every item of the session used, a long item that the tenses switched on cannot
// hold has nothing to give way to: it is asked in the Present, which it fits, rather than
// drawn over the frame; it loses only its end mark.
TEST(QuestionScreen, LongItemWithNoItemLeftToTakeItsPlaceIsAskedInThePresent) {
    ends_in_time([] {
        ProgramRun run("", kNoSimpleTense);
        run.prepare_question(8);
        run.p.session.item_used.fill(true);
        run.p.question.current_item = 8;
        const std::string sentence(sentence_text(run.p.content.rodizav_sentence[8]));
        choose_tense_and_modal(run.p);
        if (run.p.question.current_item != 8) std::exit(2);
        if (run.p.question.current_tense != Tense::present) std::exit(3);
        if (sentence_text(run.p.content.rodizav_sentence[8]) !=
            sentence.substr(0, sentence.size() - 1))
            std::exit(4);
        if (run.p.words.rodizav.end_mark != sentence.substr(sentence.size() - 1)) std::exit(5);
    });
}

TEST(QuestionKeys, UpAndDownStepOverDisabledTensesAndWrap) {
    ProgramRun run("Down Down Down Up Up",
                   only({Tense::present, Tense::present_perfect, Tense::modal}));
    run.prepare_question(1);
    ask(run);
    std::vector<std::string> seen;
    for (const Page& page : run.waits) seen.push_back(text_of(page, 8, 20, 12));
    // Starting tense is random; the steps from it follow the enabled tenses 1, 4, 7.
    const std::vector<std::string> cycle = {"Present     ", "Pres. Perf. ", "Modal Aux.  "};
    auto at = std::find(cycle.begin(), cycle.end(), seen[0]);
    ASSERT_NE(at, cycle.end()) << seen[0];
    int start = static_cast<int>(at - cycle.begin());
    const int steps[] = {1, 2, 3, 2, 1};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(seen[i + 1], cycle[(start + steps[i]) % 3]) << "after key " << i + 1;
}

TEST(QuestionKeys, DownWithOneTenseChangesNothing) {
    ProgramRun run("Down Up", kPresentOnly);
    run.prepare_question(1);
    ask(run);
    EXPECT_EQ(run.p.question.current_tense, Tense::present);
    EXPECT_EQ(run.backend.shows, 1) << "no redraw after a Down that changed nothing";
}

TEST(QuestionKeys, LeftAndRightMoveTheHighlightAndWrap) {
    ProgramRun run("Right Right Left Left Left", kPresentOnly);
    run.prepare_question(1);
    ask(run);
    const char* expected[] = {"Verb",          "Direct Object", "Subject",
                              "Direct Object", "Verb",          "Subject"};
    ASSERT_EQ(run.waits.size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_NE(row_of(run.waits[i], 8).find(expected[i]), std::string::npos)
            << i << ": " << row_of(run.waits[i], 8);
    EXPECT_EQ(run.p.session.highlight_category, BlankKind::subject);
    // Subject highlighted: "Man" yellow in the active sentence, the agent-less passive plain.
    EXPECT_EQ(cell_of(run.screen(), 10, 32), cell_in(ColorRole::active_highlight, 'M'));
    EXPECT_EQ(text_of(run.screen(), 14, 30, 17), "     Agent       ");
}

TEST(QuestionKeys, HighlightCarriesIntoTheNextQuestion) {
    ProgramRun run("Right F10", kPresentOnly);
    run.prepare_question(1);
    ask(run);
    run.backend.add_keys("");
    run.p.session.session_items[2] = 96;
    run.p.session.question_number = 2;
    ask(run);
    EXPECT_EQ(run.p.session.highlight_category, BlankKind::object);
    EXPECT_NE(row_of(run.screen(), 8).find("Direct Object"), std::string::npos);
}

TEST(QuestionScreen, LabelsOffStillShowsYellowWords) {
    Settings no_labels = kPresentOnly;
    no_labels.labels = false;
    ProgramRun run("", no_labels);
    run.prepare_question(1);
    ask(run);
    EXPECT_EQ(text_of(run.screen(), 8, 5, 72), "ACTIVE" + std::string(60, ' ') + "ACTIVE");
    EXPECT_EQ(text_of(run.screen(), 18, 5, 72), "RODIZAV" + std::string(58, ' ') + "RODIZAV");
    EXPECT_EQ(cell_of(run.screen(), 10, 36), cell_in(ColorRole::active_highlight, 'w'));
}

// Item 63, "Man ißt das Frühstück schon um 6 Uhr.", in the Present in each spelling.
TEST(QuestionGolden, AnItemInEachSpelling) {
    struct Case {
        const char* golden;
        bool current;
    };
    for (const Case& c :
         {Case{"question_traditional_spelling", false}, Case{"question_current_spelling", true}}) {
        Settings settings = kPresentOnly;
        settings.current_spelling = c.current;
        ProgramRun run("", settings);
        run.prepare_question(63);
        ask(run);
        EXPECT_TRUE(matches_golden(run.screen(), c.golden)) << c.golden;
    }
}

TEST(AnswerKeys, UmlautAndCaseRules) {
    struct Case {
        const char* key;       // UTF-8 typed character
        const char* expected;  // UTF-8 letter of the blank
        bool right;
    };
    const Case cases[] = {
        {"a", "ä", true},   {"ä", "ä", true},  {"A", "ä", false}, {"o", "ö", true},
        {"O", "ö", false},  {"u", "ü", true},  {"U", "ü", false}, {"a", "Ä", true},
        {"A", "Ä", true},   {"ä", "Ä", false}, {"o", "Ö", true},  {"O", "Ö", true},
        {"u", "Ü", true},   {"U", "Ü", true},  {"ü", "Ü", false}, {"s", "ß", true},
        {"ß", "ß", true},   {"S", "ß", false}, {"b", "B", true},  {"B", "B", true},
        {"B", "b", false},  {"b", "b", true},  {"x", "b", false}, {" ", "b", false},
        {"\r", "b", false}, {"a", "a", true},  {"s", "s", true},  {"e", "ä", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_right_key(cp437(c.key)[0], cp437(c.expected)[0]), c.right)
            << "key " << c.key << " for " << c.expected;
    }
}

}  // namespace

namespace {

TEST(QuestionKeys, EscShowsResultsAndDecliningResumesTheSameQuestion) {
    ProgramRun run("Esc r n", kAllTenses);
    run.prepare_question(1, 7);
    ask(run);
    ASSERT_EQ(run.waits.size(), 4u);
    const Page& before = run.waits[0];
    EXPECT_EQ(text_of(run.waits[1], 9, 25, 27), "Results of Practice Session");
    EXPECT_EQ(text_of(run.waits[1], 12, 37, 15), "Mangelhaft (D-)") << "question 7: six attempted";
    EXPECT_EQ(text_of(run.waits[2], 8, 22, 18), "Exit from program.");
    EXPECT_EQ(run.waits[3], before) << "the same question, item, tense and modal";
    EXPECT_TRUE(std::filesystem::exists(run.dir / "passdef"));
}

TEST(QuestionScreen, VerbLabelsCarryTheTenseName) {
    ProgramRun run("", kPresentOnly);
    run.prepare_question(1);
    ask(run);
    const Page& s = run.screen();
    for (int row : {8, 12}) {
        EXPECT_EQ(text_of(s, row, 20, 7), "Present") << row;
        EXPECT_EQ(text_of(s, row, 53, 7), "Present") << row;
        EXPECT_EQ(cell_of(s, row, 20), cell_in(ColorRole::active_panel, 'P'));
    }
    EXPECT_EQ(text_of(s, 8, 30, 20), "        Verb        ");
    EXPECT_EQ(text_of(s, 18, 30, 17), "        Verb     ");
    EXPECT_EQ(cell_of(s, 14, 20), cell_in(ColorRole::rodizav_panel, 'P'));
}

}  // namespace

namespace {

// A long passive is never drawn over the frame: Up and Down show it only in the tenses it
// fits, and every row keeps the frame and the gap beside the sentences.
TEST(QuestionScreen, UpAndDownShowALongItemOnlyInTheTensesItFits) {
    std::string downs;
    for (int k = 0; k < kTenseCount; ++k) downs += " Down";
    ProgramRun run(downs + " Up Up", kAllTenses);
    run.prepare_question(81);
    std::vector<Tense> tenses;
    run.backend.on_key_wait = [&] {
        run.waits.push_back(run.backend.shown);
        tenses.push_back(run.p.question.current_tense);
    };
    ask(run);
    ASSERT_EQ(tenses.size(), static_cast<size_t>(kTenseCount) + 3);
    for (size_t i = 0; i < tenses.size(); ++i) {
        SCOPED_TRACE("wait " + std::to_string(i));
        EXPECT_TRUE(is_simple_tense(tenses[i])) << tense_number(tenses[i]);
        for (int row : {10, 16}) {
            EXPECT_EQ(cell_of(run.waits[i], row, 4), cell_in(ColorRole::frame));
            EXPECT_EQ(text_of(run.waits[i], row, 77, 3), " ║ ");
            EXPECT_EQ(cell_of(run.waits[i], row, 78), cell_in(ColorRole::frame, "║"));
        }
    }
    EXPECT_NE(tenses[0], tenses[1]) << "Down went on to the other simple tense";
}

}  // namespace
