#include "ui/terminal_look.h"

#include "program_run.h"
#include "session/question.h"

namespace {

// The right letters typed into the passive sentence, the drill's commonest cells, are in
// the look's main colours: with 16 colours those cost no colour sequence on the terminal.
TEST(TerminalLook, TypedLettersAreInTheMainColours) {
    ProgramRun run("w i", "1000000\r\n11111010\r\n .0625 \r\n");  // item 1 in the Present
    run.prepare_question(1);
    try {
        ask_question(run.p);
    } catch (const ScriptEnded&) {
    }
    ASSERT_EQ(run.cursors.size(), 3u);
    const TerminalLook look = terminal_look();
    for (size_t i = 0; i < 2; ++i) {
        const Cell typed = cell_of(run.screen(), run.cursors[i].row, run.cursors[i].col);
        EXPECT_EQ(typed.ch, "wi"[i]) << "letter " << i;
        EXPECT_EQ(typed.fg, look.main_fg) << "letter " << i;
        EXPECT_EQ(typed.bg, look.main_bg) << "letter " << i;
    }
}

// A terminal without colours reverses both panels and underlines the cells in the
// highlight colour: the highlighted words of each panel, and not the rest of its sentence.
TEST(TerminalLook, HighlightColourIsThatOfBothPanelsHighlightedWordsOnly) {
    const TerminalLook look = terminal_look();
    for (const SentencePanel* panel : {&kActivePanel, &kRodizavPanel}) {
        EXPECT_EQ(color_pair(panel->highlight).fg, look.highlight_fg) << panel->row;
        EXPECT_NE(color_pair(panel->words).fg, look.highlight_fg) << panel->row;
        EXPECT_NE(color_pair(panel->panel).fg, look.highlight_fg) << panel->row;
    }
}

TEST(TerminalLook, SizeRequestNamesBothSizesAndHowToFit) {
    const char* const taller = "Please make the window one row taller:";
    const char* const larger = "Please make the window larger.";
    struct Case {
        int rows, cols;
        const char* sizes;
        const char* advice;
    };
    const Case cases[] = {
        {24, 80, "needs 80 x 25, this window is 80 x 24", taller},
        {24, 132, "needs 80 x 25, this window is 132 x 24", taller},
        {24, 79, "needs 80 x 25, this window is 79 x 24", larger},
        {23, 80, "needs 80 x 25, this window is 80 x 23", larger},
        {25, 79, "needs 80 x 25, this window is 79 x 25", larger},
        {20, 60, "needs 80 x 25, this window is 60 x 20", larger},
    };
    const TerminalLook look = terminal_look();
    for (const Case& c : cases) {
        const std::vector<std::string> lines = look.size_request(c.rows, c.cols);
        ASSERT_GE(lines.size(), 5u) << c.sizes;
        EXPECT_EQ(lines.front(), "Satzwandlerei") << c.sizes;
        EXPECT_EQ(lines[1], c.sizes);
        EXPECT_EQ(lines[3], c.advice) << c.sizes;
        EXPECT_EQ(lines.back(), "The drill goes on as soon as it fits.") << c.sizes;
    }
}

}  // namespace
