/*
 * Tests the text console against a scripted backend that supplies keys and a clock and records
 * what is shown, so no terminal is needed. Text is written at a cursor into one of several pages,
 * and present passes the visible page on to the backend only when something changed. The later
 * tests cover number formatting, waiting for keys, the clock, random numbers, the key script and
 * the code page conversion.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>

#include "base/cp437.h"
#include "console/console.h"
#include "console/keys.h"
#include "console/scripted_backend.h"

namespace {

// Gives each test its own console with an empty key script. The backend is declared before the
// console that points to it, so it is destroyed after it.
struct ConsoleFixture : ::testing::Test {
    ScriptedBackend backend{{}};
    Console con;
    ConsoleFixture() { con.backend = &backend; }
    std::string row_text(int page, int row) { return text_at(con, page, row, 1, 80); }
};

TEST_F(ConsoleFixture, TextEndingInColumn80NeverScrolls) {
    for (int row : {24, 25}) {
        set_pages(con, 0, 0);
        clear_screen(con);
        locate(con, 1, 1);
        put_text(con, "top");
        // Ten characters from column 71 end exactly in column 80. The cursor must then stay on its
        // row; moving on from there would scroll "top" out of row 1.
        locate(con, row, 71);
        put_text(con, "0123456789");
        EXPECT_EQ(text_at(con, 0, row, 71, 10), "0123456789") << "row " << row;
        EXPECT_EQ(text_at(con, 0, 1, 1, 3), "top") << "row " << row;
        EXPECT_EQ(con.row, row);
    }
}

TEST_F(ConsoleFixture, TextPastColumn80IsCutNotWrapped) {
    locate(con, 5, 78);
    // Columns 78 to 80 take "abc" and "def" is dropped, so row 6 stays blank.
    put_text(con, "abcdef");
    EXPECT_EQ(text_at(con, 0, 5, 78, 3), "abc");
    EXPECT_EQ(text_at(con, 0, 6, 1, 3), "   ");
}

TEST_F(ConsoleFixture, LineEndScrollsOnlyOnRow24) {
    struct Case {
        int row;
        bool scrolls;
        int cursor_row;
    };
    // From row 23 the cursor just moves down to 24. From row 24 the rows above 25 move up by one
    // and the cursor stays on 24.
    for (Case c : {Case{23, false, 24}, Case{24, true, 24}}) {
        clear_screen(con);
        for (int r = 1; r <= 25; ++r) {
            locate(con, r, 1);
            // Each row is labelled with its number, so a scroll shows as "row2" standing in row 1.
            put_text(con, "row" + std::to_string(r));
        }
        locate(con, c.row, 10);
        put_line(con, "end");
        EXPECT_EQ(con.row, c.cursor_row);
        EXPECT_EQ(con.col, 1);
        if (c.scrolls) {
            EXPECT_EQ(text_at(con, 0, 1, 1, 4), "row2");
            // "row24" fills columns 1 to 5 and "end" starts at column 10, which leaves four blanks
            // between them. The line was written on row 24 and is now on 23.
            EXPECT_EQ(text_at(con, 0, 23, 1, 12), "row24    end");
            EXPECT_EQ(text_at(con, 0, 24, 1, 5), "     ");
        } else {
            EXPECT_EQ(text_at(con, 0, 1, 1, 4), "row1");
            EXPECT_EQ(text_at(con, 0, 23, 10, 3), "end");
        }
        EXPECT_EQ(text_at(con, 0, 25, 1, 5), "row25") << "row 25 never scrolls";
    }
}

TEST(PutNumber, WritesSignShortestFormAndBlank) {
    struct Case {
        double x;
        const char* text;
    };
    // A number that is not negative gets a blank in place of the sign, every number is followed by
    // a blank, and the zero before the point is dropped: 0.0625 gives " .0625 " and -0.25 gives
    // "-.25 ".
    for (Case c : {Case{0.0625, " .0625 "}, Case{2, " 2 "}, Case{20, " 20 "}, Case{-3, "-3 "},
                   Case{0, " 0 "}, Case{256, " 256 "}, Case{0.5, " .5 "}, Case{-0.25, "-.25 "}}) {
        EXPECT_EQ(number_text(c.x), c.text) << c.x;
    }
}

// The number's shortest form is that of std::to_chars for a float (fixed unless the
// scientific form is shorter), over whole numbers, powers of two, fractions and numbers
// of every size.
TEST(PutNumber, ShortestFormIsTheStandardOne) {
    std::vector<double> values = {1e6,  1e7,     123456, 1234567, 1e10,   0.1, 0.0001, 0.001,
                                  1e-5, 3.14159, 2.5e-7, 65536,   1.5e20, 100, 1e-30,  3.4e38};
    for (int k = -20; k <= 40; ++k) values.push_back(std::ldexp(1.0, k));
    // A fixed seed makes a failure repeatable.
    std::mt19937 random(7);
    // The exponent is drawn evenly, not the value itself, so that small and large magnitudes turn
    // up equally often.
    std::uniform_real_distribution<double> exponent(-40, 38), mantissa(1, 10);
    for (int i = 0; i < 2000; ++i)
        values.push_back(mantissa(random) * std::pow(10, exponent(random)));
    for (double x : values) {
        char digits[64];
        // The cast sets the precision: to_chars gives the fewest digits that read back as the same
        // float, where a double could need many more.
        const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, static_cast<float>(x));
        ASSERT_EQ(ec, std::errc());
        std::string body(digits, end);
        // to_chars writes "0.1" where the console writes ".1". All values here are positive, so no
        // sign can stand before the zero, and the blank in its place is added below.
        if (body.starts_with("0.")) body.erase(0, 1);
        EXPECT_EQ(number_text(x), " " + body + " ") << x;
    }
}

TEST_F(ConsoleFixture, CopyPageAndDrawingOutOfSight) {
    set_pages(con, 0, 0);
    set_color(con, 14, 1);
    locate(con, 3, 5);
    put_text(con, "drill");
    present(con);
    int shows = backend.shows;

    copy_page(con, 0, 2);
    // The first number is the page written to and the second the page shown. Text now goes to page
    // 2 while page 0 stays in view.
    set_pages(con, 2, 0);
    locate(con, 3, 5);
    put_text(con, "title");
    present(con);
    EXPECT_EQ(backend.shows, shows) << "writing to a hidden page shows nothing";
    EXPECT_EQ(text_at(con, 0, 3, 5, 5), "drill");
    EXPECT_EQ(text_at(con, 2, 3, 5, 5), "title");
    EXPECT_EQ(cell_at(con, 2, 3, 1).bg, cell_at(con, 0, 3, 1).bg) << "copy keeps the colours";

    // Showing page 2 counts as a change although nothing new was written, so exactly one more show
    // is expected.
    set_pages(con, 2, 2);
    present(con);
    EXPECT_EQ(backend.shows, shows + 1);
    // Rows and columns count from 1 but the cells from 0, so row 3, column 5 is cell 2 * kCols +
    // 4.
    EXPECT_EQ(backend.shown[(3 - 1) * kCols + 4].ch, 't');
    EXPECT_EQ(backend.shown[(3 - 1) * kCols + 4].fg, 14);
}

// The cursor goes out with the page; a cursor that did not move sends nothing.
TEST_F(ConsoleFixture, CursorIsPresentedWhenItMovesOrHides) {
    present(con);
    EXPECT_EQ(backend.cursor, CursorSpot{}) << "hidden at the start";
    int shows = backend.shows;
    place_cursor(con, 16, 39);
    present(con);
    EXPECT_EQ(backend.shows, shows + 1);
    EXPECT_EQ(backend.cursor, (CursorSpot{16, 39}));
    // present compares the cursor with what was last sent, not with each step in between, so
    // hiding it and putting it back costs no show.
    hide_cursor(con);
    place_cursor(con, 16, 39);
    present(con);
    EXPECT_EQ(backend.shows, shows + 1) << "hidden and back in between: nothing to show";
    hide_cursor(con);
    present(con);
    EXPECT_EQ(backend.shows, shows + 2);
    EXPECT_EQ(backend.cursor, CursorSpot{});
    // Row 0 is raised to 1 and column 99 lowered to 80.
    place_cursor(con, 0, 99);
    present(con);
    EXPECT_EQ(backend.cursor, (CursorSpot{1, 80})) << "kept on the page";
}

TEST_F(ConsoleFixture, OutOfRangePositionsStayOnThePage) {
    locate(con, 0, 0);
    put_text(con, "a");
    // The position becomes row 25, column 80. "b" takes that last cell and "c" is cut.
    locate(con, 99, 200);
    put_text(con, "bc");
    EXPECT_EQ(text_at(con, 0, 1, 1, 1), "a");
    EXPECT_EQ(text_at(con, 0, 25, 80, 1), "b");
}

TEST(ConsoleKeys, WaitKeyIgnoresAKeyAlreadyWaitingAndTakesNothing) {
    ScriptedBackend backend(parse_keys("x y"));
    Console con;
    con.backend = &backend;
    backend.wait_for_key(-1);  // "x" is typed and left waiting
    wait_key(con, 0);          // returns only at the next press, "y"
    // Both keys are still there in the order typed, and the third poll returns an empty string
    // instead of waiting.
    EXPECT_EQ(poll_key(con), "x");
    EXPECT_EQ(poll_key(con), "y");
    EXPECT_EQ(poll_key(con), "");
}

TEST(ConsoleKeys, TimedWaitEndsAfterItsTimeWithoutAKey) {
    ScriptedBackend backend({});
    Console con;
    con.backend = &backend;
    double before = seconds_since_midnight(con);
    // Two seconds pass on the scripted clock, so the difference can be checked exactly. A time of
    // 0, as in the test above, waits for a key without a limit.
    wait_key(con, 2);
    EXPECT_DOUBLE_EQ(seconds_since_midnight(con), before + 2);
    // With the script used up, waiting for a key throws instead of blocking the test for good.
    EXPECT_THROW(get_key(con), ScriptEnded);
}

TEST(ConsoleClock, TimeOfDayIsTwoDigitFields) {
    // The start is 32707.5 seconds after midnight. The half second is cut off, not rounded up, and
    // each field is padded to two digits.
    ScriptedBackend backend({}, 9 * 3600 + 5 * 60 + 7.5);
    Console con;
    con.backend = &backend;
    EXPECT_EQ(time_of_day(con), "09:05:07");
}

TEST(ConsoleRandom, SameSeedSameNumbersInUnitRange) {
    // The generator's state belongs to each console, so drawing from one does not disturb the
    // other, and no backend is needed.
    Console a, b;
    seed_random(a, 1234.5);
    seed_random(b, 1234.5);
    for (int i = 0; i < 1000; ++i) {
        double x = random_unit(a);
        EXPECT_EQ(x, random_unit(b));
        EXPECT_GE(x, 0.0);
        EXPECT_LT(x, 1.0);
    }
}

TEST(KeyScript, ReadableNamesBecomeKeys) {
    // Seven words give eight steps, because the quoted text is split into one key per character.
    auto steps = parse_keys("F1 Alt+A \"Bä\" Esc ~Enter Alt+i Ctrl+S");
    ASSERT_EQ(steps.size(), 8u);
    EXPECT_EQ(steps[0].key, extended_key(scan::kF1));
    EXPECT_EQ(steps[1].key, extended_key(scan::kAltA));
    EXPECT_EQ(steps[2].key, "B");
    EXPECT_EQ(steps[3].key, cp437("ä"));
    EXPECT_EQ(steps[4].key, std::string(1, kEsc));
    EXPECT_FALSE(steps[4].during_pause);
    EXPECT_EQ(steps[5].key, std::string(1, kEnter));
    // The tilde marks a key that comes during a pause; Esc, written without it, is not marked.
    EXPECT_TRUE(steps[5].during_pause);
    EXPECT_EQ(steps[6].key, extended_key(23));
    // Ctrl with a letter gives its ASCII control code: S is 0x53, less 0x40 makes 0x13.
    EXPECT_EQ(steps[7].key, "\x13");
}

TEST(Cp437, RoundTripOfTheProgramsCharacters) {
    std::string text = "äöüßÄÖÜ ▒ ╔═╗║╚╝ ┌─┐│└┘ √ ↑↓";
    // Going to code page 437 and back must lose nothing, the frame and arrow characters included.
    EXPECT_EQ(utf8(cp437(text)), text);
    EXPECT_EQ(cp437("ä").size(), 1u);
    EXPECT_EQ(static_cast<unsigned char>(cp437("ß")[0]), 0xE1);
    // The euro sign has no place in code page 437. Its three UTF-8 bytes become one question mark,
    // not three.
    EXPECT_EQ(cp437("€"), "?");
}

}  // namespace
