// The Progress page, opened from the help menu over a question: the grades of the last
// sessions and the tenses' right keystrokes from the learner's record, or why there are
// none; Esc gives the menu back as it was.
#include <cstring>

#include "golden.h"
#include "program_run.h"
#include "record_fixture.h"
#include "screens/help_menu.h"
#include "session/question.h"

namespace {

constexpr std::time_t kHour = 3600, kDay = 24 * kHour;

// Opens Progress, the last entry of the help menu, over question 1 (item 2), and presses
// Esc on it. waits: the question, the menu at each entry, the page, the menu again.
struct ProgressRun : ProgramRun {
    ProgressRun() : ProgramRun(keys()) { prepare_question(2); }

    static std::string keys() {
        std::string keys = "F1";
        for (int i = 1; i < help_entry_count(); ++i) keys += " Down";
        return keys + " Enter Esc";
    }

    void ask() {
        try {
            ask_question(p);
        } catch (const ScriptEnded&) {
        }
    }

    const Page& page() const { return screen(-2); }
    const Page& menu_before() const { return screen(-3); }
};

// A record of 22 sessions in the last days, their final grades going through every grade
// and none, and questions whose keystrokes give each tense its own share: Present 95 %,
// Imperfect 50 %, Future 0 %, Present Perfect 100 %, Future Perfect 33 %, Modal 72 %;
// the Past Perfect was asked only 40 days ago, which the page leaves out.
std::string fixture_record(std::time_t now) {
    std::string text = fixture_head();
    const std::string old = utc_iso(now - 40 * kDay);
    text += line_of(SessionFixture{.started = old});
    text += line_of(QuestionFixture{.started = old,
                                    .tense = Tense::past_perfect,
                                    .right = 5,
                                    .wrong = 5,
                                    .outcome = QuestionOutcome::wrong_keys});
    const int finals[] = {6, 5, kNotGraded, 4, 3, 2, 1, 0};
    for (int i = 0; i < 22; ++i) {
        const int g = finals[i % std::size(finals)];
        text += line_of(
            SessionFixture{.started = utc_iso(now - (22 - i) * kHour), .grades = {g, g, g, g}});
    }
    const std::string last = utc_iso(now - kHour);
    struct Keys {
        Tense tense;
        int right, wrong;
    };
    const Keys keys[] = {{Tense::present, 19, 1},       {Tense::imperfect, 1, 1},
                         {Tense::future, 0, 4},         {Tense::present_perfect, 10, 0},
                         {Tense::future_perfect, 1, 2}, {Tense::modal, 72, 28}};
    for (const Keys& k : keys)
        text += line_of(QuestionFixture{
            .started = last,
            .tense = k.tense,
            .right = k.right,
            .wrong = k.wrong,
            .outcome = k.wrong == 0 ? QuestionOutcome::perfect : QuestionOutcome::wrong_keys});
    return text;
}

TEST(ProgressPage, ShowsTheGradesAndTheTensesOfTheRecord) {
    ProgressRun run;
    write_file(run.dir / "passlog", fixture_record(std::time(nullptr)));
    run.ask();
    EXPECT_TRUE(matches_golden(run.page(), "help_progress"));
    EXPECT_EQ(run.screen(), run.menu_before()) << "Esc gave the menu back, Progress selected";
}

TEST(ProgressPage, WithoutARecordSaysHowOneStarts) {
    ProgressRun run;
    run.ask();
    EXPECT_TRUE(matches_golden(run.page(), "help_progress_no_record"));
    EXPECT_EQ(run.screen(), run.menu_before());
}

TEST(ProgressPage, AFileThatIsNoRecordIsNamedAndTheDrillGoesOn) {
    struct Case {
        void (*make)(const std::filesystem::path& file);
        const char* said;
    };
    const Case cases[] = {
        {[](const auto& f) { write_file(f, "# my notes\n"); }, "Not a record file: passlog"},
        {[](const auto& f) { std::filesystem::create_directory(f); },
         "passlog is a folder, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        ProgressRun run;
        c.make(run.dir / "passlog");
        run.ask();
        EXPECT_EQ(text_of(run.page(), 10, 6, static_cast<int>(std::strlen(c.said))), c.said);
        EXPECT_EQ(text_of(run.page(), 3, 37, 8), "Progress");
        EXPECT_EQ(run.screen(), run.menu_before());
    }
}

}  // namespace
