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
        EXPECT_EQ(text_of(page, 9, 33, 12), "Instructions");
        EXPECT_EQ(cell_of(page, 9, 33), cell_in(ColorRole::frame_text, 'I'));
        EXPECT_EQ(text_of(page, 8, 3, 1), "┌");
        EXPECT_EQ(text_of(page, 24, 78, 1), "┘");
        EXPECT_EQ(text_of(page, 25, 30, 25), "Press any key to continue");
        EXPECT_EQ(cell_of(page, 25, 30), cell_in(ColorRole::band_prompt, 'P'));
        EXPECT_EQ(text_of(page, 3, 1, 10), "  Credits ") << "the popup page around the box";
    }
    EXPECT_EQ(text_of(waits[0], 11, 4, 20), "  The program is des");
    EXPECT_EQ(cell_of(waits[0], 11, 6), cell_in(ColorRole::frame_text, 'T'));
    EXPECT_EQ(text_of(waits[0], 20, 4, 43), "list, left/right to move along the menu bar");
    EXPECT_EQ(text_of(waits[1], 18, 4, 51), "   Martin Durrell, Hammer's German Grammar and Usag");
    EXPECT_EQ(text_of(waits[1], 21, 4, 30), std::string(21, ' ') + "Abingdon ");
    EXPECT_EQ(text_of(waits[2], 20, 4, 40), "   To type German letters:  ALT + a = ä ");
    // Nothing of an earlier page shows through a later one, blank rows included.
    for (int p = 1; p < 3; ++p)
        for (int row = 11; row <= 23; ++row)
            EXPECT_EQ(text_of(waits[p], row, 77, 1), " ") << p << " " << row;
    EXPECT_EQ(text_of(waits[1], 15, 4, 74), std::string(74, ' '));
    EXPECT_EQ(text_of(waits[2], 23, 55, 23), std::string(23, ' ')) << "page 1's longer line";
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
    show_title(con, "96 built-in items");
    EXPECT_EQ(text_of(shown, 15, 10, 26), "Built on ncurses (MIT/X11)");
    EXPECT_EQ(cell_of(shown, 15, 10), cell_in(ColorRole::notice_text, 'B'));
    EXPECT_EQ(cell_of(shown, 14, 5), cell_in(ColorRole::notice));
    EXPECT_EQ(cell_of(shown, 18, 44), cell_in(ColorRole::notice));
    EXPECT_EQ(text_of(shown, 15, 50, 18), "Satzwandlerei team");
    EXPECT_EQ(backend.queue.size(), 1u) << "the key is left for the next screen";
}

// The title's last line as it stands on the screen, from its column to the frame: the
// items named, the file's name without its folder, cut in its middle when long, and no
// control character of the name on the screen (each such character, and any byte that
// is no UTF-8, as "?").
TEST(TitleScreen, LastLineNamesTheItemsAndTheirFileWithinTheFrame) {
    struct Case {
        int items;
        const char* file;
        const char* shown;  // UTF-8
    };
    const Case cases[] = {
        {96, "", "96 built-in items"},
        {22, "schule.txt", "22 items from schule.txt"},
        {20, "/home/lehrer/kurs 7b/kueche.txt", "20 items from kueche.txt"},
        {20, "Schüler.txt", "20 items from Schüler.txt"},
        {20, "abcdefghi.txt", "20 items from abcdefghi.txt"},   // just fits
        {20, "abcdefghij.txt", "20 items from abcdefgh~.txt"},  // one too many
        {999, "lesson-3-passive-voice.txt", "999 items from lesson-~.txt"},
        {20, "Übungen-für-die-Klasse.txt", "20 items from Übungen-~.txt"},
        {20, "a\x1b]0;T\x07.txt", "20 items from a?]0;T?.txt"},  // ESC, BEL
        {20,
         "x\xc2\x9b"
         "1m.txt",
         "20 items from x?1m.txt"},  // U+009B, the one-character CSI
        {20,
         "\xe2\x80\xae"
         "txt.exe",
         "20 items from ?txt.exe"},                     // U+202E, right-to-left override
        {20, "lat\xe9.txt", "20 items from lat?.txt"},  // Latin-1, no UTF-8
        {20, "\x7f\x01.txt", "20 items from ??.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ScriptedBackend backend(parse_keys("k"));
        Console con;
        con.backend = &backend;
        Page shown{};
        backend.on_key_wait = [&] { shown = backend.shown; };
        set_pages(con, 0, 0);
        clear_screen(con);
        show_title(con, items_in_use(c.items, c.file));
        std::string expected = c.shown;
        const size_t cells = cp437(expected).size();
        ASSERT_LE(cells, 27u) << "the test's own line is too long";
        expected += std::string(28 - cells, ' ') + "║";
        EXPECT_EQ(text_of(shown, 18, 50, 29), expected);
        EXPECT_EQ(cell_of(shown, 18, 50),
                  cell_in(ColorRole::title, static_cast<unsigned char>(c.shown[0])));
    }
}

}  // namespace
