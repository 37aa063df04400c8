/*
 * Checks the grading of a practice session twice over: first as plain numbers from grade_session
 * and grade_text, then as the box that show_results draws and closes. The number tests need no
 * console. The screen tests run on a scripted back-end whose key-wait hook copies the screen while
 * the box is up, because by the time show_results returns the page beneath is back. Grades run
 * from 0, the best, to 6, with kNotGraded for a line that stays blank.
 */
#include "screens/results.h"

#include "golden.h"
#include "program_run.h"

namespace {

constexpr int N = kNotGraded;

// Repeats a whole string, not a char, because a line-drawing character such as ─ takes several
// bytes in UTF-8. A count of 0 gives an empty string.
std::string times(const char* text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += text;
    return out;
}

TEST(Grades, BandsAndTheCasesThatAreNotGraded) {
    struct Case {
        const char* name;
        int correct, total, perfect, question_number;
        SessionGrades expected;  // attempted, keystroke, totally correct, final
    };
    // Percentages are cut to whole numbers before they are banded: 179 of 200 is 89.5, taken as
    // 89, so grade 2 and not 1. The final grade is the mean of the three, rounded to the nearest:
    // with 19 attempted (1), 89 % of keys (2) and 15 of 19 perfect, or 78 % (2), the sum 5 gives
    // 1.67, so 2. One ungraded part leaves the final grade out too.
    const Case cases[] = {
        // Items attempted (question_number - 1), every key right and every item perfect.
        {"20 attempted", 10, 10, 20, 21, {0, 0, 0, 0}},
        {"19 attempted", 10, 10, 19, 20, {1, 0, 0, 0}},
        {"18 attempted", 10, 10, 18, 19, {1, 0, 0, 0}},
        {"17 attempted", 10, 10, 17, 18, {2, 0, 0, 1}},
        {"15 attempted", 10, 10, 15, 16, {2, 0, 0, 1}},
        {"14 attempted", 10, 10, 14, 15, {3, 0, 0, 1}},
        {"10 attempted", 10, 10, 10, 11, {3, 0, 0, 1}},
        {"9 attempted: never grade 4", 10, 10, 9, 10, {5, 0, 0, 2}},
        {"5 attempted", 10, 10, 5, 6, {5, 0, 0, 2}},
        {"4 attempted: nothing graded", 10, 10, 4, 5, {N, N, N, N}},
        {"none attempted", 0, 0, 0, 1, {N, N, N, N}},
        // Keystroke percentage, with 20 attempted and all perfect.
        {"98 %", 98, 100, 20, 21, {0, 0, 0, 0}},
        {"97 % counts as grade 0", 97, 100, 20, 21, {0, 0, 0, 0}},
        {"96 %", 96, 100, 20, 21, {0, 1, 0, 0}},
        {"90 %", 90, 100, 20, 21, {0, 1, 0, 0}},
        {"89 %", 89, 100, 20, 21, {0, 2, 0, 1}},
        {"79 %", 79, 100, 20, 21, {0, 3, 0, 1}},
        {"69 %", 69, 100, 20, 21, {0, 4, 0, 1}},
        {"60 %", 60, 100, 20, 21, {0, 4, 0, 1}},
        {"59 %", 59, 100, 20, 21, {0, 5, 0, 2}},
        {"40 %", 40, 100, 20, 21, {0, 5, 0, 2}},
        {"39 %", 39, 100, 20, 21, {0, 6, 0, 2}},
        {"29 of 50 is 58 %", 29, 50, 20, 21, {0, 5, 0, 2}},
        {"179 of 200 is 89 %, not 90", 179, 200, 20, 21, {0, 2, 0, 1}},
        // Totally-correct percentage of 20 attempted: 19 is 95, 18 is 90, and so on.
        {"95 %", 10, 10, 19, 21, {0, 0, 0, 0}},
        {"94 % (of 17)", 10, 10, 16, 18, {2, 0, 1, 1}},
        {"88 % (of 17)", 10, 10, 15, 18, {2, 0, 1, 1}},
        {"85 %", 10, 10, 17, 21, {0, 0, 2, 1}},
        {"75 %", 10, 10, 15, 21, {0, 0, 2, 1}},
        {"60 %", 10, 10, 12, 21, {0, 0, 3, 1}},
        {"55 %", 10, 10, 11, 21, {0, 0, 4, 1}},
        {"33 % (of 18)", 10, 10, 6, 19, {1, 0, 4, 2}},
        {"16 % (of 18)", 10, 10, 3, 19, {1, 0, 5, 2}},
        {"15 %", 10, 10, 3, 21, {0, 0, 6, 2}},
        {"5 %", 10, 10, 1, 21, {0, 0, 6, 2}},
        // Grades left out: no keystroke, no perfect item.
        {"no keystroke", 0, 0, 3, 21, {0, N, 6, N}},
        {"no perfect item", 5, 10, 0, 21, {0, 5, N, N}},
        // The final grade from the sum of the three.
        {"sum 6 gives Gut (B)", 85, 100, 10, 21, {0, 2, 4, 2}},
        {"sum 3 gives Sehr gut! (A)", 10, 10, 12, 13, {3, 0, 0, 1}},
        {"sum 1 gives Ausgezeichnet! (A+)", 10, 10, 18, 21, {0, 0, 1, 0}},
        {"sum 17, the largest", 1, 10, 1, 10, {5, 6, 6, 6}},
        {"sum 2 rounds up", 96, 100, 19, 20, {1, 1, 0, 1}},
        {"sum 4 rounds down", 96, 100, 15, 20, {1, 1, 2, 1}},
        {"sum 5 rounds up", 89, 100, 15, 20, {1, 2, 2, 2}},
    };
    // EXPECT rather than ASSERT lets the remaining cases run after a mismatch, and the name tells
    // which row failed.
    for (const Case& c : cases) {
        SessionGrades g = grade_session(c.correct, c.total, c.perfect, c.question_number);
        EXPECT_EQ(g.attempted, c.expected.attempted) << c.name;
        EXPECT_EQ(g.keystroke, c.expected.keystroke) << c.name;
        EXPECT_EQ(g.totally_correct, c.expected.totally_correct) << c.name;
        EXPECT_EQ(g.final_grade, c.expected.final_grade) << c.name;
    }
}

TEST(Grades, Texts) {
    const char* expected[] = {
        "Ausgezeichnet! (A+)", "Sehr gut! (A)",   "Gut (B)",        "Befriedigend (C+)",
        "Ausreichend (C-)",    "Mangelhaft (D-)", "Ungenügend (F)", ""};
    // The bound is inclusive so that the empty text of kNotGraded is checked as well. The array
    // has eight entries, so a higher kNotGraded would need more of them.
    for (int grade = 0; grade <= kNotGraded; ++grade)
        EXPECT_EQ(utf8(grade_text(grade)), expected[grade]) << grade;
}

// The results box over a drill page, on the scripted back-end.
struct ResultsBox {
    // The console keeps a pointer to this member and the key-wait hook captures this, so a
    // ResultsBox must stay where it was built and not be copied.
    ScriptedBackend backend;
    Console con;
    Page drill{};
    Page box{};

    // The whole run happens here: when the constructor returns, the box has been drawn, captured
    // and closed by the key.
    ResultsBox(const std::string& keys, int correct, int total, int perfect, int question)
        : backend(parse_keys(keys)) {
        con.backend = &backend;
        set_pages(con, 1, 1);
        clear_screen(con);
        draw_drill_screen(con);
        draw_sentence_frame(con);
        draw_voice_panels(con);
        // Taken before show_results, as the reference for what the box must leave visible and
        // bring back.
        drill = con.pages[0];
        // Must be set before show_results, which waits for its key inside the call. A later wait
        // would overwrite the copy.
        backend.on_key_wait = [this] { box = backend.shown; };
        show_results(con, correct, total, perfect, question);
    }
};

TEST(ResultsScreen, BoxOverTheDrillPageThenThePageAgain) {
    // 20 attempted gives 0, 85 % of keys gives 2 and 10 perfect of 20, or 50 %, gives 4. The sum 6
    // makes the final grade 2, so the four lines show three different texts.
    ResultsBox r("k", 85, 100, 10, 21);
    const Page& s = r.box;
    // 78 cells from column 2: a blank, the corner in column 3, 74 dashes, the corner in column 78
    // and a blank in column 79. The blank margin belongs to the box, which leaves only columns 1
    // and 80 of the drill page beside it.
    EXPECT_EQ(text_of(s, 7, 2, 78), " ┌" + times("─", 74) + "┐ ");
    EXPECT_EQ(text_of(s, 15, 2, 3), " │ ");
    EXPECT_EQ(text_of(s, 15, 77, 3), " │ ");
    EXPECT_EQ(text_of(s, 23, 3, 1), "└");
    EXPECT_EQ(text_of(s, 23, 78, 1), "┘");
    EXPECT_EQ(text_of(s, 9, 25, 27), "Results of Practice Session");
    EXPECT_EQ(cell_of(s, 9, 25), cell_in(ColorRole::frame_text, 'R'));
    EXPECT_EQ(cell_of(s, 7, 3), cell_in(ColorRole::frame, "┌"));
    struct Line {
        int row;
        const char* label;
        const char* grade;
    };
    for (Line line : {Line{12, "Number attempted: ", "Ausgezeichnet! (A+)"},
                      Line{14, "Keystroke score: ", "Gut (B)"},
                      Line{16, "Totally correct score: ", "Ausreichend (C-)"},
                      Line{20, "Final Grade:", "Gut (B)"}}) {
        EXPECT_EQ(text_of(s, line.row, 12, static_cast<int>(strlen(line.label))), line.label);
        // The extra cell must be blank, so a longer text that merely begins with the expected
        // grade fails.
        EXPECT_EQ(text_of(s, line.row, 37, static_cast<int>(strlen(line.grade)) + 1),
                  std::string(line.grade) + " ");
    }
    EXPECT_EQ(text_of(s, 18, 11, 44), " " + times("─", 42) + " ");
    EXPECT_EQ(text_of(s, 25, 30, 25), "Press any key to continue");
    EXPECT_EQ(cell_of(s, 25, 30), cell_in(ColorRole::band_prompt, 'P'));
    // Around the box the drill page stays in view.
    for (int row : {1, 2, 3, 4, 5, 6, 24})
        EXPECT_EQ(text_of(s, row, 1, 80), text_of(r.drill, row, 1, 80));
    EXPECT_EQ(cell_of(s, 15, 1), cell_of(r.drill, 15, 1));
    EXPECT_EQ(cell_of(s, 15, 80), cell_of(r.drill, 15, 80));
    // The key closes the box and the drill page shows again, untouched.
    EXPECT_TRUE(r.backend.queue.empty()) << "the key was taken";
    // The constructor set both pages to 1, so 0 here is not just the starting value.
    EXPECT_EQ(r.con.visible_page, 0);
    EXPECT_EQ(r.con.active_page, 0);
    EXPECT_EQ(r.con.pages[0], r.drill);
}

// Fewer than five items attempted: no grade at all, and one line in the box says why.
// Five items give the box without that line.
TEST(ResultsScreen, TooFewItemsForAGradeAreExplainedInTheBox) {
    const std::string why = "At least 5 items are needed for a grade.";
    struct Case {
        int attempted;
        bool explained;
        const char* golden;  // the whole box, or nullptr
    };
    // 4 and 5 lie on either side of the limit, and 0 covers a session left before any item was
    // finished.
    for (Case c : {Case{0, true, nullptr}, Case{4, true, "results_four_attempted"},
                   Case{5, false, "results_five_attempted"}}) {
        SCOPED_TRACE(c.attempted);
        // Every key is right and every attempted item perfect, so only the number attempted can
        // hold the grades back.
        ResultsBox r("k", 10, 10, c.attempted, c.attempted + 1);
        // The 74 cells inside the frame: 8 blanks, the 40 characters of the sentence from column
        // 12, and 26 blanks.
        EXPECT_EQ(text_of(r.box, 22, 4, 74),
                  c.explained ? "        " + why + std::string(26, ' ') : std::string(74, ' '));
        EXPECT_EQ(cell_of(r.box, 22, 12),
                  c.explained ? cell_in(ColorRole::frame_text, 'A') : cell_in(ColorRole::frame));
        // Blank grade columns and the explanation must go together: with five items each of these
        // rows has a grade, with fewer none has.
        for (int row : {12, 14, 16, 20})
            EXPECT_EQ(text_of(r.box, row, 35, 40) == std::string(40, ' '), c.explained) << row;
        EXPECT_EQ(text_of(r.box, 12, 12, 17), "Number attempted:");
        EXPECT_EQ(text_of(r.box, 20, 12, 12), "Final Grade:");
        if (c.golden != nullptr) {
            EXPECT_TRUE(matches_golden(r.box, c.golden));
        }
    }
}

TEST(ResultsScreen, KeysWaitingWhenTheBoxAppearsDoNotCloseIt) {
    ScriptedBackend backend(parse_keys("z"));
    Console con;
    con.backend = &backend;
    // These go straight into the queue as keys already typed, while "z" stays in the script until
    // the box waits for it.
    backend.queue = {"a", "b"};  // typed during the last pause
    int key_waits = 0;
    backend.on_key_wait = [&] { ++key_waits; };
    show_results(con, 10, 10, 5, 21);
    // Had "a" or "b" closed the box, there would have been no wait and the script would still
    // stand at step 0.
    EXPECT_EQ(key_waits, 1) << "the box waited for a key of its own";
    EXPECT_EQ(backend.next_step, 1u) << "and took it";
    EXPECT_TRUE(backend.queue.empty());
}

}  // namespace
