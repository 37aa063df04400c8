#include "screens/instructions.h"

#include "program_run.h"
#include "screens/title.h"

namespace {

TEST(Instructions, ThreePagesEachReplacingTheOneBefore) {
    ScriptedBackend backend(parse_keys("a b c"));
    Console con;
    con.backend = &backend;
    std::vector<Page> waits;
    backend.on_key_wait = [&] { waits.push_back(backend.shown); };
    set_pages(con, 1, 1);
    set_color(con, ColorRole::box);
    clear_screen(con);
    locate(con, 3, 2);
    put_text(con, " Credits ");
    const Page popup = con.pages[1];
    show_instructions(con);

    ASSERT_EQ(waits.size(), 3u) << "one key press for each page";
    for (const Page& page : waits) {
        EXPECT_EQ(text_of(page, 8, 33, 12), "Instructions");
        EXPECT_EQ(cell_of(page, 8, 33), cell_in(ColorRole::frame_text, 'I'));
        EXPECT_EQ(text_of(page, 7, 3, 1), "┌");
        EXPECT_EQ(text_of(page, 23, 78, 1), "┘");
        EXPECT_EQ(text_of(page, 25, 30, 25), "Press any key to continue");
        EXPECT_EQ(cell_of(page, 25, 30), cell_in(ColorRole::band_prompt, 'P'));
        EXPECT_EQ(text_of(page, 3, 1, 10), "  Credits ") << "the popup page around the box";
    }
    EXPECT_EQ(text_of(waits[0], 10, 4, 20), "  The program is des");
    EXPECT_EQ(cell_of(waits[0], 10, 6), cell_in(ColorRole::frame_text, 'T'));
    EXPECT_EQ(text_of(waits[0], 19, 4, 43), "list, left/right to move along the menu bar");
    EXPECT_EQ(text_of(waits[1], 17, 4, 51), "   Martin Durrell, Hammer's German Grammar and Usag");
    EXPECT_EQ(text_of(waits[1], 20, 4, 30), std::string(21, ' ') + "Abingdon ");
    EXPECT_EQ(text_of(waits[2], 19, 4, 40), "   To type German letters:  ALT + a = ä ");
    // Nothing of an earlier page shows through a later one, blank rows included.
    for (int p = 1; p < 3; ++p)
        for (int row = 10; row <= 22; ++row)
            EXPECT_EQ(text_of(waits[p], row, 77, 1), " ") << p << " " << row;
    EXPECT_EQ(text_of(waits[1], 14, 4, 74), std::string(74, ' '));
    EXPECT_EQ(text_of(waits[2], 22, 55, 23), std::string(23, ' ')) << "page 1's longer line";
    // Back to the popup page, untouched, and no key taken.
    EXPECT_EQ(con.visible_page, 1);
    EXPECT_EQ(con.active_page, 1);
    EXPECT_EQ(con.pages[1], popup);
    EXPECT_EQ(backend.queue.size(), 3u);
}

TEST(TitleScreen, CreditsTheTerminalLibraryInTheBluePanel) {
    ScriptedBackend backend(parse_keys("k"));
    Console con;
    con.backend = &backend;
    Page shown{};
    backend.on_key_wait = [&] { shown = backend.shown; };
    set_pages(con, 0, 0);
    clear_screen(con);
    show_title(con);
    EXPECT_EQ(text_of(shown, 15, 10, 26), "Built on ncurses (MIT/X11)");
    EXPECT_EQ(cell_of(shown, 15, 10), cell_in(ColorRole::notice_text, 'B'));
    EXPECT_EQ(cell_of(shown, 14, 5), cell_in(ColorRole::notice));
    EXPECT_EQ(cell_of(shown, 18, 44), cell_in(ColorRole::notice));
    EXPECT_EQ(text_of(shown, 15, 50, 18), "Satzwandlerei team");
    EXPECT_EQ(backend.queue.size(), 1u) << "the key is left for the next screen";
}

}  // namespace
