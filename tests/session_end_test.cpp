// How a session ends: the results with their grades, the exit question, and what each
// answer to it does, on the whole program.
#include "program_run.h"
#include "session/question.h"

namespace {

bool shows_results(const Page& page) {
    return text_of(page, 9, 25, 27) == "Results of Practice Session";
}

bool shows_exit_question(const Page& page) {
    return text_of(page, 8, 22, 38) == "Exit from program.  Are you sure?  Y/N";
}

TEST(SessionEnd, PerfectSessionIsExcellentOnEveryLine) {
    ProgramRun run("x");
    run.backend.on_key_wait = [&] {
        const Page& shown = run.backend.shown;
        run.waits.push_back(shown);
        // Each question waiting for its first key gets its answer, right at every letter.
        if (run.backend.next_step == run.backend.script.size() && !shows_results(shown)) {
            for (auto& key : right_answer(run.p)) run.backend.script.push_back(key);
        }
    };
    run.run();
    ASSERT_TRUE(shows_results(run.screen())) << "the session ended in the results";
    EXPECT_EQ(run.p.scores.perfect_items, 20);
    EXPECT_EQ(run.p.scores.correct_keys, run.p.scores.total_keys);
    for (int row : {12, 14, 16, 20})
        EXPECT_EQ(text_of(run.screen(), row, 37, 20), "Ausgezeichnet! (A+) ") << row;
}

TEST(SessionEnd, EscInQuestionSevensAnswerGradesSixThenDecliningStartsANewSession) {
    // Six answers shown with F10, a wrong letter in question 7, Esc; a key for the results;
    // "n" declines; a key closes the new session's title.
    ProgramRun run("x F10 F10 F10 F10 F10 F10 # Esc r n x");
    run.run();
    ASSERT_GE(run.waits.size(), 4u);
    const Page& results = run.screen(-4);
    ASSERT_TRUE(shows_results(results));
    EXPECT_EQ(text_of(results, 12, 37, 16), "Mangelhaft (D-) ");
    EXPECT_EQ(text_of(results, 14, 37, 15), "Ungenügend (F) ") << "one keystroke, wrong";
    EXPECT_EQ(text_of(results, 16, 37, 20), std::string(20, ' ')) << "no perfect item";
    EXPECT_EQ(text_of(results, 20, 37, 20), std::string(20, ' '));
    EXPECT_TRUE(shows_exit_question(run.screen(-3)));
    EXPECT_EQ(text_of(run.screen(-2), 9, 8, 13), "SatzWandlerei") << "a new session's title";
    EXPECT_EQ(text_of(run.screen(-1), 5, 6, 1), "1") << "its question 1";
    EXPECT_EQ(run.p.session.question_number, 1);
    EXPECT_EQ(run.p.scores.total_keys, 0);
    EXPECT_EQ(run.p.scores.correct_keys, 0);
    EXPECT_EQ(run.p.scores.perfect_items, 0);
    EXPECT_FALSE(run.exited);
}

TEST(SessionEnd, EveryAnswerToTheExitQuestionSavesTheSettings) {
    // A settings file as an editor may leave it: the exit question rewrites it in the
    // program's own form whatever the answer.
    Settings settings = kAllTenses;
    settings.praise_speed = 1;
    const std::string edited = edited_file(settings, "1");
    const std::string saved = settings_text(settings);
    struct Case {
        const char* key;
        bool ends;
    };
    for (Case c :
         {Case{"Y", true}, Case{"y", true}, Case{"Esc", true}, Case{"n", false}, Case{"N", false},
          Case{"Enter", false}, Case{"Space", false}, Case{"F1", false}, Case{"Up", false}}) {
        ProgramRun run(std::string("x Esc r ") + c.key, edited);
        run.run();
        EXPECT_EQ(run.exited, c.ends) << c.key;
        EXPECT_EQ(read_file(run.dir / "passdef"), saved) << c.key;
        if (!c.ends) {
            // Esc was the question's first key: declining gives back the same question.
            ASSERT_GE(run.waits.size(), 5u) << c.key;
            EXPECT_EQ(run.screen(-1), run.screen(-4)) << c.key << ": cell for cell";
        }
    }
}

TEST(SessionEnd, FarewellSlidesIntoRow21ThenTheScreenIsCleared) {
    ProgramRun run("x Esc r y");
    std::vector<Page> shown;
    run.backend.on_show = [&](const Page& page) { shown.push_back(page); };
    double slept_before = 0;
    run.backend.on_key_wait = [&] {
        run.waits.push_back(run.backend.shown);
        slept_before = run.backend.slept;
    };
    run.run();
    ASSERT_TRUE(run.exited);
    ASSERT_GE(shown.size(), 2u);
    const Page& farewell = shown[shown.size() - 2];
    EXPECT_EQ(text_of(farewell, 21, 1, 80),
              "   " + std::string("   Auf Wiedersehen.  Bis zum nächsten Mal!    ") +
                  std::string(31, ' '));
    for (int col = 4; col <= 80; ++col)
        EXPECT_TRUE(painted_in(cell_of(farewell, 21, col), ColorRole::message_row)) << col;
    EXPECT_TRUE(shows_exit_question(farewell)) << "drawn over the exit box";
    const double slide = run.backend.slept - slept_before;
    EXPECT_GT(slide, 1.0) << "slow enough to be seen";
    EXPECT_LT(slide, 3.0);
    // The last screen is cleared in the colours the program leaves behind.
    const Page& last = shown.back();
    for (const Cell& cell : last) ASSERT_EQ(cell, cell_in(ColorRole::left_behind));
}

TEST(SessionEnd, AKeyTypedInTheLastPauseDoesNotCloseTheResults) {
    std::string keys = "x";
    for (int q = 0; q < 20; ++q) keys += " F10";
    ProgramRun run(keys + " ~k");
    run.run();
    EXPECT_TRUE(shows_results(run.screen())) << "the results wait for a key of their own";
    EXPECT_EQ(run.backend.next_step, run.backend.script.size()) << "the key had arrived";
}

}  // namespace
