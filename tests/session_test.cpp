#include <algorithm>
#include <set>

#include "program_run.h"

namespace {

TEST(Session, DrawsTwentyDistinctItemsAndAsksTheFirst) {
    ProgramRun run("x");  // closes the title; the first question then waits
    run.run();
    std::set<int> items;
    for (int q = 1; q <= kQuestionsPerSession; ++q) {
        int item = run.p.session.session_items[q];
        EXPECT_GE(item, 1);
        EXPECT_LE(item, kItemCount);
        items.insert(item);
        EXPECT_TRUE(run.p.session.item_used[item]);
    }
    EXPECT_EQ(items.size(), 20u);
    ASSERT_EQ(run.waits.size(), 2u);
    EXPECT_EQ(text_of(run.screen(0), 9, 8, 13), "SatzWandlerei");
    EXPECT_EQ(text_of(run.screen(0), 21, 26, 27), " Press any key to continue ");
    EXPECT_EQ(text_of(run.screen(1), 8, 5, 6), "ACTIVE");
    EXPECT_EQ(text_of(run.screen(1), 5, 6, 1), "1");
}

TEST(Session, ItemsOfOneSessionNeverRepeatOverManySeeds) {
    TempDir dir;
    ScriptedBackend backend({});
    Console con;
    con.backend = &backend;
    Program p(con, dir.path);
    for (int seed = 0; seed < 200; ++seed) {
        seed_random(con, seed * 7.25);
        p.session.item_used.fill(false);
        draw_session_items(p);
        std::set<int> items(p.session.session_items.begin() + 1, p.session.session_items.end());
        ASSERT_EQ(items.size(), 20u) << "seed " << seed;
    }
}

TEST(Session, NewSessionClearsCountersAndRereadsSettings) {
    // Session 1: two keys into the first answer, Esc ends the session; the results take a key;
    // at the exit box the settings file is changed behind the program's back; "n" declines.
    // The settings file as it is changed: only the Future, no clock, speed 4.
    Settings future = kAllTenses;
    future.tenses = only_tenses({Tense::future});
    future.clock = false;
    future.praise_speed = 4;
    ProgramRun run("x a b Esc r n x");
    bool changed_file = false;
    int correct_before = -1, total_before = -1;
    run.backend.on_key_wait = [&] {
        run.waits.push_back(run.backend.shown);
        if (!changed_file && text_of(run.backend.shown, 8, 22, 18) == "Exit from program.") {
            total_before = run.p.scores.total_keys;
            correct_before = run.p.scores.correct_keys;
            write_file(run.dir / "passdef", settings_text(future));
            changed_file = true;
        }
    };
    run.run();
    ASSERT_TRUE(changed_file);
    EXPECT_EQ(total_before, 2) << "the two letters were judged in session 1";
    EXPECT_GE(correct_before, 0);
    // Session 2 waits at its first question.
    EXPECT_EQ(run.p.scores.total_keys, 0);
    EXPECT_EQ(run.p.scores.correct_keys, 0);
    EXPECT_EQ(run.p.scores.perfect_items, 0);
    EXPECT_EQ(run.p.session.question_number, 1);
    EXPECT_EQ(run.p.settings, future);
    EXPECT_EQ(run.p.question.current_tense, Tense::future) << "only the Future is on now";
    EXPECT_EQ(text_of(run.screen(-2), 21, 26, 27), " Press any key to continue ")
        << "the new session opens with the title";
}

TEST(Session, ExitConfirmationSavesSettingsAndEndsTheProgram) {
    // Written as an editor may leave it, so that only a save gives the program's own form.
    Settings settings = kAllTenses;
    settings.praise_speed = 8;
    ProgramRun run("x Esc r y", edited_file(settings, "8"));
    run.run();
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(read_file(run.dir / "passdef"), settings_text(settings));
}

TEST(Session, MissingSettingsFileEndsTheProgram) {
    ProgramRun run("x");
    std::filesystem::remove(run.dir / "passdef");
    try {
        run_program(run.p);
        ADD_FAILURE() << "the program ran without its settings file";
    } catch (const FatalError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("File not found", 0), 0u) << e.what();
    }
    EXPECT_TRUE(run.waits.empty()) << "nothing waited for a key";
}

}  // namespace

namespace {

TEST(Session, TwentyQuestionsThenResultsAndExit) {
    std::string keys = "x";
    for (int q = 0; q < 20; ++q) keys += " F10";
    ProgramRun run(keys + " r y");
    run.run();
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(run.p.session.question_number, 21);
    // The last two waits: the results box, then the exit question.
    EXPECT_EQ(text_of(run.screen(-2), 9, 25, 27), "Results of Practice Session");
    EXPECT_EQ(text_of(run.screen(-2), 12, 37, 20), "Ausgezeichnet! (A+) ");
    for (int row : {14, 16, 20})
        EXPECT_EQ(text_of(run.screen(-2), row, 37, 20), std::string(20, ' '))
            << "no keystroke and no perfect item: no other grade";
    EXPECT_EQ(text_of(run.screen(-1), 8, 22, 38), "Exit from program.  Are you sure?  Y/N");
}

}  // namespace
