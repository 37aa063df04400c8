// A review session (--review): the items the record says were missed come first, in the
// tense and direction they were missed in, and the title says what the session does.
#include "program_run.h"
#include "record/record.h"
#include "session/question.h"

namespace {

// The built-in items' sentences, as a session in the current spelling shows them.
const ContentTables& built_in() {
    static const ContentTables tables = [] {
        ContentTables t;
        load_content(t);
        set_spelling(t, Spelling::current);
        return t;
    }();
    return tables;
}

QuestionEntry asked(int item, Tense tense, Direction direction, QuestionOutcome outcome,
                    int wrong_keys) {
    QuestionEntry q;
    q.item = item;
    q.sentence = std::string(sentence_text(built_in().active_sentence[item]));
    q.tense = tense;
    q.direction = direction;
    q.right_keys = 10;
    q.wrong_keys = wrong_keys;
    q.outcome = outcome;
    return q;
}

// A record of two sessions of the built-in items.
std::string fixture_record() {
    SessionEntry first;
    first.started = "2026-12-14T09:00:00+01:00";
    first.items = "built-in";
    first.questions = {
        asked(5, Tense::future, Direction::rodizav_to_active, QuestionOutcome::wrong_keys, 2),
        asked(12, Tense::present, Direction::active_to_rodizav, QuestionOutcome::shown, 0),
        asked(30, Tense::modal, Direction::active_to_rodizav, QuestionOutcome::wrong_keys, 1),
    };
    SessionEntry second = first;
    second.started = "2026-12-14T10:00:00+01:00";
    second.questions = {
        // Answered perfectly since: no longer missed.
        asked(30, Tense::present, Direction::active_to_rodizav, QuestionOutcome::perfect, 0),
        // Left with Esc before a key: it decides nothing.
        asked(12, Tense::imperfect, Direction::active_to_rodizav, QuestionOutcome::left, 0),
        asked(40, Tense::past_perfect, Direction::active_to_rodizav, QuestionOutcome::shown, 0),
    };
    return record_head() + record_lines(first, 0) + record_lines(second, 0);
}

std::string title_review_line(const Page& page) {
    return text_of(page, 19, 42, 35);
}

TEST(ReviewSession, MissedItemsComeFirstMostRecentFirstInTheirTenseAndDirection) {
    ProgramRun run("x F10 F10 F10 F10");
    write_file(run.p.record_file(), fixture_record());
    run.p.review = true;
    std::vector<std::tuple<int, Tense, Direction>> questions;
    run.backend.on_key_wait = [&] {
        run.waits.push_back(run.backend.shown);
        // Each question is noted as it waits for its first key (F10, which shows it).
        const auto q = static_cast<size_t>(run.p.session.question_number);
        if (run.waits.size() == 1 || questions.size() >= q) return;
        questions.push_back(
            {run.p.question.current_item, run.p.question.current_tense, run.p.question.direction});
    };
    run.run();
    EXPECT_EQ(title_review_line(run.screen(0)), "         3 missed items asked first");
    ASSERT_EQ(questions.size(), 5u) << "four shown, and the fifth waiting";
    EXPECT_EQ(questions[0], std::make_tuple(40, Tense::past_perfect, Direction::active_to_rodizav));
    EXPECT_EQ(questions[1], std::make_tuple(12, Tense::present, Direction::active_to_rodizav));
    EXPECT_EQ(questions[2], std::make_tuple(5, Tense::future, Direction::rodizav_to_active));
    const int fourth = std::get<0>(questions[3]);
    EXPECT_TRUE(fourth != 40 && fourth != 12 && fourth != 5) << "then the others, once each";
    EXPECT_EQ(std::get<2>(questions[3]), Direction::active_to_rodizav) << "the settings' direction";
}

TEST(ReviewSession, AMissedItemWhoseTenseIsOffIsAskedInOneThatIsOn) {
    Settings settings = kAllTenses;
    settings.tenses = TenseSet{};
    settings.tenses.on.fill(false);
    settings.tenses[Tense::present] = true;
    ProgramRun run("x", settings);
    write_file(run.p.record_file(), fixture_record());
    run.p.review = true;
    run.run();
    ASSERT_EQ(run.waits.size(), 2u);
    EXPECT_EQ(run.p.question.current_item, 40);
    EXPECT_EQ(run.p.question.current_tense, Tense::present);
}

TEST(ReviewSession, TheTitleSaysWhenThereIsNothingToReview) {
    struct Case {
        const char* name;
        std::optional<std::string> record;  // passlog's text, or none
        const char* line;
    };
    const Case cases[] = {
        {"no record yet", std::nullopt, "Nothing to review: a normal session"},
        {"a record with nothing missed", record_head(), "Nothing to review: a normal session"},
        {"another text at the record's name", std::string("Liebes Tagebuch\n"),
         "         Not a record file: passlog"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun run("x");
        if (c.record) write_file(run.p.record_file(), *c.record);
        run.p.review = true;
        run.run();
        ASSERT_EQ(run.waits.size(), 2u);
        EXPECT_EQ(title_review_line(run.screen(0)), c.line);
        EXPECT_TRUE(run.p.session.review.empty());
    }
    // Without --review the title has no such line, and its frame ends a row higher.
    ProgramRun normal("x");
    write_file(normal.p.record_file(), fixture_record());
    normal.run();
    EXPECT_TRUE(row_of(normal.screen(0), 19).starts_with("▒ ╚═══")) << row_of(normal.screen(0), 19);
}

}  // namespace
