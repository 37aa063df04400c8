// The built program on a terminal emulator: what the learner sees, how keys and signals
// reach it, and how it leaves the terminal behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "captured_run.h"
#include "files/settings.h"
#include "pty_terminal.h"
#include "ui/colors.h"

using namespace e2e;
using namespace std::chrono_literals;

namespace {

// Palette index of a colour in the PC numbering (1 blue, 4 red, 6 brown).
int palette(int pc) {
    static const int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return ansi[pc & 7] + (pc & 8);
}

// Palette indexes of the foreground and the background that `role` paints with, on a
// terminal of sixteen colours.
int fg_of(ColorRole role) {
    return palette(color_pair(role).fg);
}
int bg_of(ColorRole role) {
    return palette(color_pair(role).bg);
}

constexpr const char* kPressAnyKey = " Press any key to continue ";
constexpr int kBlankRow = 16;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // the program is built the same way as the tests
#else
constexpr bool kSanitized = false;
#endif
constexpr const char* kExitQuestion = "Exit from program.  Are you sure?  Y/N";
constexpr const char* kFarewell = "   Auf Wiedersehen.  Bis zum nächsten Mal!    ";
// What curses sends to leave and to take the alternate screen on xterm.
constexpr std::string_view kLeaveAltScreen = "\x1b[?1049l";
constexpr std::string_view kEnterAltScreen = "\x1b[?1049h";

bool contains(const std::string& haystack, std::string_view needle) {
    return haystack.find(needle) != std::string::npos;
}

class ProgramTest : public ::testing::Test {
  protected:
    void start(Options options = {}) {
        term = std::make_unique<Terminal>(program_path(), folder.path(), options);
    }

    // The title screen stands complete over the drill page.
    void wait_for_title() {
        ASSERT_TRUE(term->wait_for_text(21, 26, kPressAnyKey)) << term->screen_text();
        ASSERT_TRUE(term->wait_for_text(9, 8, "SatzWandlerei")) << term->screen_text();
    }

    void wait_for_question() {
        ASSERT_TRUE(term->wait_for_text(14, 5, "RODIZAV")) << term->screen_text();
        ASSERT_TRUE(term->wait_for_text(8, 5, "ACTIVE")) << term->screen_text();
        ASSERT_TRUE(term->wait_quiet(50ms)) << "the rows below have come too";
    }

    // The title, a key that closes it, and the first question.
    void reach_first_question() {
        wait_for_title();
        term->send("x");
        wait_for_question();
    }

    // From the first question through the results to the exit question. The results drop
    // keys typed before they stand complete: the key that closes them waits for that.
    void reach_exit_question() {
        reach_first_question();
        term->send("\x1b");
        ASSERT_TRUE(screen_shows("Results of Practice Session")) << term->screen_text();
        ASSERT_TRUE(term->wait_idle());
        term->send(" ");
        ASSERT_TRUE(term->wait_for_text(8, 22, kExitQuestion)) << term->screen_text();
    }

    // At the first question: F10 shows its answer, Esc at question 2 shows the results, and
    // the program is left through the exit question with status 0.
    void show_answer_then_leave() {
        term->send(
            "\x1b"
            "0");  // Alt+0, F10
        ASSERT_TRUE(term->wait_for_text(5, 3, "║  2 ║", 5000ms)) << term->screen_text();
        term->send("\x1b");
        ASSERT_TRUE(screen_shows("Results of Practice Session")) << term->screen_text();
        ASSERT_TRUE(term->wait_idle());
        term->send(" ");
        ASSERT_TRUE(term->wait_for_text(8, 22, kExitQuestion)) << term->screen_text();
        term->send("y");
        const auto status = term->wait_exit(8000ms);
        ASSERT_TRUE(status) << term->screen_text();
        EXPECT_EQ(status->code, 0);
    }

    bool screen_shows(std::string_view text, Millis limit = 3000ms) {
        return term->wait_until([&] { return contains(term->screen_text(), text); }, limit);
    }

    // The next blank to fill: the first underscore of the passive sentence, which carries
    // the blanks with the shipped settings; column 0 once none is left.
    ScreenPos next_blank() const {
        for (int col = 1; col <= term->cols(); ++col)
            if (term->cell(kBlankRow, col).text == "_") return {kBlankRow, col};
        return {kBlankRow, 0};
    }

    // Tries letters until one is right and fills a blank; a wrong one rings the bell and
    // shows on the blank for a moment, off the panel's blue.
    bool type_right_letter() {
        if (!cursor_on_next_blank()) return false;
        const ScreenPos blank = term->cursor_position();
        auto filled = [&] {
            ScreenCell cell = term->cell(blank.row, blank.col);
            return cell.text != "_" && cell.bg == bg_of(ColorRole::rodizav_words);
        };
        for (char letter : std::string_view("enisratdhulcgmobwfkzpvjyxq")) {
            int bells = term->bells();
            term->send(std::string(1, letter));
            if (!term->wait_until([&] { return term->bells() > bells || filled(); })) return false;
            if (filled()) return true;
        }
        return false;
    }

    // The blank at `blank` is back as it looked `before`, with the visible cursor on it.
    bool blank_back(const ScreenPos& blank, const ScreenCell& before) {
        return term->wait_until([&] {
            return term->cell(blank.row, blank.col) == before && term->cursor_visible() &&
                   term->cursor_position() == blank;
        });
    }

    // The terminal's cursor stands visible on the next blank to fill.
    bool cursor_on_next_blank() {
        return term->wait_until(
            [&] { return term->cursor_visible() && term->cursor_position() == next_blank(); });
    }

    // The emulator is back on the normal screen with a visible cursor, and the terminal
    // modes are those from before the program started (echo, line editing, signals).
    void expect_terminal_restored() {
        EXPECT_FALSE(term->alt_screen());
        EXPECT_TRUE(term->cursor_visible());
        termios now = term->modes();
        const termios& before = term->initial_modes();
        EXPECT_TRUE(now.c_lflag & ECHO);
        EXPECT_TRUE(now.c_lflag & ICANON);
        EXPECT_EQ(now.c_lflag, before.c_lflag);
        EXPECT_EQ(now.c_iflag, before.c_iflag);
        EXPECT_EQ(now.c_oflag, before.c_oflag);
    }

    // Stops the program with SIGTSTP where a person would (curses ignores it during an
    // update) and checks that it gave the terminal back before stopping.
    void suspend_and_expect_restored() {
        ASSERT_TRUE(term->wait_idle());
        term->kill(SIGTSTP);
        ASSERT_TRUE(term->wait_stopped()) << "not stopped";
        // What the program wrote before it stopped may still be on its way to the emulator.
        ASSERT_TRUE(term->wait_until([&] { return !term->alt_screen() && term->cursor_visible(); }))
            << "the terminal was not given back before the stop";
        expect_terminal_restored();
    }

    // The program ends with status 1 and, once the terminal is given back, `message`.
    void expect_fatal_error(std::string_view message) {
        auto status = term->wait_exit();
        ASSERT_TRUE(status) << term->screen_text();
        EXPECT_TRUE(status->exited);
        EXPECT_EQ(status->code, 1);
        expect_terminal_restored();
        const std::string& out = term->output();
        size_t restored = out.rfind(kLeaveAltScreen);
        ASSERT_NE(restored, std::string::npos) << hex(out);
        std::string after = out.substr(restored);
        EXPECT_TRUE(contains(after, message)) << after;
    }

    RunFolder folder;
    std::unique_ptr<Terminal> term;
};

struct ExpectedText {
    int row, col;
    const char* text;
    ColorRole role;  // its colours
};

// A terminal type, with what its terminfo entry makes of keys and colours.
struct TerminalType {
    const char* term;
    bool sixteen;    // bright colours as colours 8-15; else as bold dark ones
    const char* f1;  // what the terminal sends for F1 and Home in keypad mode
    const char* home;
};

const TerminalType kTerminalTypes[] = {
    {"xterm-256color", true, "\x1bOP", "\x1bOH"},
    {"xterm", false, "\x1bOP", "\x1bOH"},
    {"screen-256color", true, "\x1bOP", "\x1b[1~"},
    {"tmux-256color", true, "\x1bOP", "\x1b[1~"},
};

std::string test_name(const char* term) {
    std::string name = term;
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
}

class TerminalTypeTest : public ProgramTest, public ::testing::WithParamInterface<TerminalType> {
  protected:
    void start_on_type() {
        Options options;
        options.term = GetParam().term;
        start(options);
    }
};

TEST_P(TerminalTypeTest, FirstScreenIsTheTitleOverTheDrillPage) {
    start_on_type();
    wait_for_title();
    ASSERT_TRUE(term->wait_quiet(100ms));  // the rows below the title have come too
    const ExpectedText expected[] = {
        {1, 1, " f1 Help    f2 Dictionary", ColorRole::key_bar},
        {2, 1, " f10  Answer ", ColorRole::legend},
        {3, 2, "ESC", ColorRole::legend_key},
        {2, 20, "▒▒▒▒", ColorRole::shade},
        {7, 3, "╔════", ColorRole::frame},
        {9, 8, "SatzWandlerei", ColorRole::title},
        {11, 8, "II. Active / Rodizav Voice", ColorRole::title},
        {15, 10, "Built on ncurses (MIT/X11)", ColorRole::notice_text},
        {21, 26, kPressAnyKey, ColorRole::message_row},
        {23, 1, "      ", ColorRole::band},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(std::string("row ") + std::to_string(e.row) + " " + e.text);
        EXPECT_TRUE(term->wait_for_text(e.row, e.col, e.text, 1000ms));
        const ColorPair pair = color_pair(e.role);
        for (int col = e.col; col < e.col + 4; ++col) {
            ScreenCell cell = term->cell(e.row, col);
            const bool sixteen = GetParam().sixteen;
            EXPECT_EQ(cell.fg, palette(sixteen ? pair.fg : pair.fg & 7)) << "column " << col;
            EXPECT_EQ(cell.bg, palette(pair.bg)) << "column " << col;
            EXPECT_EQ(cell.bold, !sixteen && pair.fg >= 8) << "column " << col;
            EXPECT_FALSE(cell.blink || cell.reverse || cell.underline) << "column " << col;
        }
    }
    EXPECT_TRUE(term->alt_screen());
    EXPECT_FALSE(term->cursor_visible());

    // One full colour paint, and nothing more while the program waits for a key.
    size_t first_screen = term->output().size();
    RecordProperty("first_screen_bytes", static_cast<int>(first_screen));
    EXPECT_LT(first_screen, 12000u);
    EXPECT_FALSE(term->wait_until([&] { return term->output().size() > first_screen; }, 300ms))
        << "bytes sent while waiting: " << hex(term->output().substr(first_screen));
}

// With no locale set (plain C), the terminal still gets box lines, not question marks.
TEST_F(ProgramTest, PlainCLocaleStillDrawsBoxLines) {
    Options options;
    options.locale = "C";
    start(options);
    wait_for_title();
    EXPECT_TRUE(term->wait_for_text(7, 3, "╔════")) << term->screen_text();
    EXPECT_TRUE(term->wait_for_text(2, 14, "▒▒▒▒")) << term->screen_text();
}

// In a locale whose character set has umlauts but no box lines (ISO-8859-1), the frame
// and the shading come from the terminal's line-drawing set instead of being dropped.
TEST_F(ProgramTest, ALatinOneLocaleDrawsLinesAndShadingWithTheTerminalsOwnSet) {
    RunFolder locales;
    const std::string make = "localedef -i de_DE -f ISO-8859-1 " +
                             (locales.path() / "de_DE.ISO-8859-1").string() + " 2>/dev/null";
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "localedef cannot make de_DE.ISO-8859-1";
    Options options;
    options.locale = "de_DE.ISO-8859-1";
    options.utf8 = false;
    options.env = {{"LOCPATH", locales.path().string()}};
    start(options);
    wait_for_title();
    // Double lines are drawn single: the line-drawing set has only those.
    EXPECT_TRUE(term->wait_for_text(7, 3, "┌────")) << term->screen_text();
    EXPECT_TRUE(term->wait_for_text(2, 14, "▒▒▒▒")) << term->screen_text();
}

// Keys the program has no use for still count as "any key" on the title screen.
TEST_F(ProgramTest, KeyWithoutAMeaningStillClosesTheTitle) {
    for (const char* key : {"\x1b[2~", "\x1b[24~", "\xe2\x82\xac"}) {  // Insert, F12, euro sign
        start();
        wait_for_title();
        term->send(key);
        EXPECT_TRUE(term->wait_until([&] { return !contains(term->screen_text(), kPressAnyKey); }))
            << "key " << key << ": " << term->screen_text();
        term.reset();  // ends the program
    }
}

TEST_F(ProgramTest, KeyClosesTheTitleAndTheFirstQuestionAppears) {
    start();
    reach_first_question();
    EXPECT_EQ(term->cell(8, 5).fg, fg_of(ColorRole::active_panel));
    EXPECT_EQ(term->cell(8, 5).bg, bg_of(ColorRole::active_panel));
    EXPECT_EQ(term->cell(14, 5).fg, fg_of(ColorRole::rodizav_panel));
    EXPECT_EQ(term->cell(14, 5).bg, bg_of(ColorRole::rodizav_panel));
    EXPECT_TRUE(term->wait_for_text(5, 3, "║  1 ║"));
    EXPECT_TRUE(term->wait_until([&] { return !contains(term->screen_text(), kPressAnyKey); }))
        << term->screen_text();
    // The key that closed the title is dropped, not judged as the first letter of the
    // answer (a wrong letter would ring the bell).
    ASSERT_TRUE(term->wait_quiet(100ms));
    EXPECT_EQ(term->bells(), 0);
}

// A right letter goes out as the letter alone: the cursor already stands on its blank, and
// every update leaves the terminal in the drill's main colours. The letter still shows in
// bright white on blue.
TEST_F(ProgramTest, RightLetterGoesOutAsItsOwnByte) {
    start();
    reach_first_question();
    ASSERT_TRUE(cursor_on_next_blank());
    for (int typed = 1; typed <= 2; ++typed) {
        SCOPED_TRACE("right letter " + std::to_string(typed));
        const ScreenPos place = next_blank();
        ASSERT_TRUE(term->wait_quiet(50ms));
        size_t sent = 0;
        // A wrong letter rings the bell and shows on the blank for a moment, off the
        // panel's blue: the bytes are counted for a right one, sent once that has passed.
        auto filled = [&] {
            const ScreenCell cell = term->cell(place.row, place.col);
            return cell.text != "_" && cell.bg == bg_of(ColorRole::rodizav_words);
        };
        auto blank_again = [&] {
            return term->cell(place.row, place.col).text == "_" && term->cursor_visible() &&
                   term->cursor_position() == place;
        };
        for (char letter : std::string_view("enisratdhulcgmobwfkzpvjyxq")) {
            ASSERT_TRUE(term->wait_quiet(50ms));
            const int bells = term->bells();
            const size_t start = term->output().size();
            term->send(std::string(1, letter));
            ASSERT_TRUE(term->wait_until([&] { return term->bells() > bells || filled(); }));
            if (!filled()) {
                ASSERT_TRUE(
                    term->wait_until([&] { return term->cell(place.row, place.col).text != "_"; }));
                ASSERT_TRUE(term->wait_until(blank_again)) << term->screen_text();
                continue;
            }
            ASSERT_TRUE(term->wait_quiet(50ms));
            sent = term->output().size() - start;
            break;
        }
        // The next blank follows at once: no cursor move is needed.
        ASSERT_EQ(next_blank(), (ScreenPos{place.row, place.col + 1})) << term->screen_text();
        EXPECT_LE(sent, 3u) << hex(term->output().substr(term->output().size() - sent));
        EXPECT_NE(term->cell(place.row, place.col).text, "_");
        EXPECT_EQ(term->cell(place.row, place.col).fg, fg_of(ColorRole::rodizav_words));
        EXPECT_EQ(term->cell(place.row, place.col).bg, bg_of(ColorRole::rodizav_words));
        EXPECT_TRUE(cursor_on_next_blank());
    }
}

TEST_F(ProgramTest, EscLeadsThroughResultsToExitAndYesRestoresTheTerminal) {
    start();
    reach_exit_question();
    if (HasFatalFailure()) return;
    const size_t before_slide = term->output().size();
    term->send("y");
    // The farewell slides into row 21 in well under three seconds, white on red.
    const auto slide_start = std::chrono::steady_clock::now();
    ASSERT_TRUE(term->wait_for_text(21, 1, std::string(3, ' ') + kFarewell, 3000ms))
        << term->screen_text();
    const auto slide = std::chrono::steady_clock::now() - slide_start;
    EXPECT_LT(slide, 3000ms);
    EXPECT_GT(slide, 500ms) << "slow enough to be seen";
    // Its 2,500 steps come faster than a display shows frames: they go out a frame at a
    // time (about 120 updates of a few dozen bytes), not one update per step, which
    // would be over 2,400 updates of at least 9 bytes. The bound leaves room for a busy
    // machine, where a late frame carries more changed cells.
    EXPECT_LT(term->output().size() - before_slide, 16000u);
    for (int col : {4, 22, 49, 80}) {
        EXPECT_EQ(term->cell(21, col).fg, fg_of(ColorRole::message_row)) << col;
        EXPECT_EQ(term->cell(21, col).bg, bg_of(ColorRole::message_row)) << col;
    }
    // The farewell stays about three seconds, then the program ends.
    auto status = term->wait_exit(5000ms);
    const auto shown = std::chrono::steady_clock::now() - slide_start - slide;
    ASSERT_TRUE(status) << term->screen_text();
    EXPECT_GT(shown, 2500ms);
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 0);
    expect_terminal_restored();
    RecordProperty("session_bytes", static_cast<int>(term->output().size()));
}

// Two short sessions on the real terminal, each a shown answer and Esc, are both in the
// record that --history then sums up.
TEST_F(ProgramTest, TwoSessionsPlayedAreBothInTheHistory) {
    for (int session = 1; session <= 2; ++session) {
        SCOPED_TRACE("session " + std::to_string(session));
        start();
        reach_first_question();
        ASSERT_NO_FATAL_FAILURE(show_answer_then_leave());
    }
    const Captured history = run_captured(program_path(), {"--history"}, folder.path());
    EXPECT_EQ(history.status, 0) << history.err;
    EXPECT_TRUE(contains(history.out, "The 2 sessions so far, the newest last:")) << history.out;
    // Each session's row: its date, the built-in items, one question attempted.
    size_t rows = 0;
    for (size_t at = 0; (at = history.out.find("built-in", at)) != std::string::npos; ++at) ++rows;
    EXPECT_EQ(rows, 2u) << history.out;
    EXPECT_TRUE(contains(history.out, "Lines skipped as unreadable: 0")) << history.out;
}

// On the real terminal: an answer shown with F10 is asked again first by --review, and the
// Progress page under Help draws the record.
TEST_F(ProgramTest, AReviewAsksTheShownItemAgainAndProgressDrawsTheRecord) {
    start();
    reach_first_question();
    // The active sentence, whole, and the tense over it.
    const std::string sentence = term->row_text(10), tense = term->row_text(8);
    ASSERT_NO_FATAL_FAILURE(show_answer_then_leave());

    Options review;
    review.args = {"--review"};
    start(review);
    wait_for_title();
    EXPECT_TRUE(term->wait_for_text(19, 52, "1 missed item asked first")) << term->screen_text();
    term->send("x");
    wait_for_question();
    EXPECT_EQ(term->row_text(10), sentence) << "the item shown before, asked again";
    EXPECT_EQ(term->row_text(8), tense) << "in the tense it was shown in";
    // F1, down to the fourth entry, Enter.
    term->send("\x1bOP");
    ASSERT_TRUE(screen_shows("Progress")) << term->screen_text();
    // The menu drops keys typed before it reads: each Down is sent until its entry is
    // highlighted (entry n on row n + 2).
    for (int entry = 2; entry <= 4; ++entry) {
        auto selected = [&] {
            return term->cell(entry + 2, 3).bg == bg_of(ColorRole::selected_row);
        };
        for (int tries = 0; tries < 10 && !term->wait_until(selected, 300ms); ++tries)
            term->send("\x1b[B");
        ASSERT_TRUE(selected()) << term->screen_text();
    }
    term->send("\r");
    ASSERT_TRUE(screen_shows("Final grade of the last")) << term->screen_text();
    EXPECT_TRUE(screen_shows("Right keystrokes in the last 30 days")) << term->screen_text();
}

// On a terminal without an alternate screen the program's last screen stays in view
// above the shell's prompt: it is the cleared one, not the exit box and the farewell.
TEST_F(ProgramTest, LeavingClearsATerminalWithoutAnAlternateScreen) {
    for (const char* type : {"linux", "vt100"}) {
        SCOPED_TRACE(type);
        Options options;
        options.term = type;
        start(options);
        reach_exit_question();
        if (HasFatalFailure()) return;
        term->send("y");
        ASSERT_TRUE(screen_shows("Auf Wiedersehen.")) << term->screen_text();
        auto status = term->wait_exit(6000ms);
        ASSERT_TRUE(status) << term->screen_text();
        EXPECT_EQ(status->code, 0);
        EXPECT_FALSE(term->alt_screen());
        const std::string screen = term->screen_text();
        EXPECT_EQ(screen.find_first_not_of(" \n"), std::string::npos) << screen;
        expect_terminal_restored();
    }
}

// The clock box's time may move on when the question is drawn again; everything else
// must come back exactly.
std::vector<ScreenCell> without_clock(std::vector<ScreenCell> cells, int cols) {
    for (int col = 72; col <= 76; ++col) cells[3 * cols + col - 1] = ScreenCell{};
    return cells;
}

TEST_F(ProgramTest, PopUpsOpenOverTheDrillAndLeaveNothingBehind) {
    start();
    reach_first_question();
    ASSERT_TRUE(term->wait_quiet(100ms));
    std::vector<ScreenCell> question = without_clock(term->snapshot(), term->cols());
    auto back_to_question = [&] {
        return term->wait_until(
            [&] { return without_clock(term->snapshot(), term->cols()) == question; });
    };

    term->send("\x1bOQ");  // F2: the dictionary under its highlighted item
    ASSERT_TRUE(term->wait_for_text(1, 11, "  f2 Dictionary  ")) << term->screen_text();
    ASSERT_TRUE(term->wait_for_text(2, 11, "┌")) << term->screen_text();
    EXPECT_EQ(term->cell(1, 11).fg, fg_of(ColorRole::bar_highlight));
    EXPECT_EQ(term->cell(1, 11).bg, bg_of(ColorRole::bar_highlight));
    EXPECT_TRUE(term->wait_until([&] { return term->cell(3, 14).bg == bg_of(ColorRole::box); }))
        << "the box's inside, once all its rows have come";
    term->send("\x1b[C");  // Right: the verb forms
    ASSERT_TRUE(term->wait_for_text(3, 29, " Infinitive:")) << term->screen_text();
    EXPECT_EQ(term->cell(3, 30).fg, fg_of(ColorRole::box_label));
    EXPECT_EQ(term->cell(3, 30).bg, bg_of(ColorRole::box_label));
    EXPECT_TRUE(term->wait_until([&] { return term->text(2, 11, 1) != "┌"; }))
        << "the dictionary box is gone: " << term->screen_text();
    term->send("\x1b");
    EXPECT_TRUE(back_to_question()) << term->screen_text();

    // F8, Space on Show Clock, Esc: the question comes back with the clock box shaded.
    term->send("\x1b[19~");
    ASSERT_TRUE(term->wait_for_text(3, 64, "√ Show Clock")) << term->screen_text();
    term->send(" ");
    ASSERT_TRUE(term->wait_for_text(3, 64, "  Show Clock")) << term->screen_text();
    term->send("\x1b");
    EXPECT_TRUE(term->wait_for_text(4, 69, "▒▒▒▒▒▒▒▒▒▒▒")) << term->screen_text();
    EXPECT_EQ(term->text(8, 5, 6), "ACTIVE");
    EXPECT_EQ(term->text(1, 1, 8), " f1 Help");
    EXPECT_EQ(term->cell(1, 68).bg, bg_of(ColorRole::key_bar)) << "the highlight is gone";
}

struct EndingSignal {
    const char* name;
    int signal;        // sent with kill(), or 0
    const char* keys;  // or typed on the terminal
    int status;
};

class EndingSignalTest : public ProgramTest, public ::testing::WithParamInterface<EndingSignal> {};

TEST_P(EndingSignalTest, EndsTheKeyWaitAndRestoresTheTerminal) {
    const EndingSignal& e = GetParam();
    start();
    wait_for_title();
    if (e.signal != 0)
        term->kill(e.signal);
    else
        term->send(e.keys);
    auto status = term->wait_exit();
    ASSERT_TRUE(status) << "still running after " << e.name;
    EXPECT_TRUE(status->exited) << "killed by signal " << status->signal;
    EXPECT_EQ(status->code, e.status);
    expect_terminal_restored();
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalTest,
                         ::testing::Values(EndingSignal{"SIGTERM", SIGTERM, "", 128 + 15},
                                           EndingSignal{"SIGINT", SIGINT, "", 128 + 2},
                                           EndingSignal{"SIGHUP", SIGHUP, "", 128 + 1},
                                           EndingSignal{"CtrlC", 0, "\x03", 128 + 2},
                                           EndingSignal{"SIGQUIT", SIGQUIT, "", 128 + 3},
                                           EndingSignal{"CtrlBackslash", 0, "\x1c", 128 + 3},
                                           EndingSignal{"SIGUSR1", SIGUSR1, "", 128 + SIGUSR1},
                                           EndingSignal{"SIGUSR2", SIGUSR2, "", 128 + SIGUSR2},
                                           EndingSignal{"SIGTRAP", SIGTRAP, "", 128 + SIGTRAP},
                                           EndingSignal{"SIGALRM", SIGALRM, "", 128 + SIGALRM},
                                           EndingSignal{"SIGPIPE", SIGPIPE, "", 128 + SIGPIPE},
                                           EndingSignal{"SIGVTALRM", SIGVTALRM, "",
                                                        128 + SIGVTALRM},
                                           EndingSignal{"SIGPROF", SIGPROF, "", 128 + SIGPROF},
                                           EndingSignal{"SIGXCPU", SIGXCPU, "", 128 + SIGXCPU},
                                           EndingSignal{"SIGXFSZ", SIGXFSZ, "", 128 + SIGXFSZ},
                                           EndingSignal{"SIGPOLL", SIGPOLL, "", 128 + SIGPOLL},
                                           EndingSignal{"SIGPWR", SIGPWR, "", 128 + SIGPWR}),
                         [](const auto& info) { return std::string(info.param.name); });

// The real-time signals end a program too; they have no fixed numbers to list above.
TEST_F(ProgramTest, RealTimeSignalsEndTheProgramAndRestoreTheTerminal) {
    for (int sig : {SIGRTMIN, SIGRTMAX}) {
        SCOPED_TRACE("signal " + std::to_string(sig));
        start();
        wait_for_title();
        term->kill(sig);
        auto status = term->wait_exit();
        ASSERT_TRUE(status) << "still running";
        EXPECT_TRUE(status->exited) << "killed by signal " << status->signal;
        EXPECT_EQ(status->code, 128 + sig);
        expect_terminal_restored();
    }
}

// A fault cannot be answered from the main flow: the terminal is given back from the
// handler, and the signal then ends the program as it would have (here without a core).
TEST_F(ProgramTest, FaultSignalsStillGiveTheTerminalBack) {
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE}) {
        SCOPED_TRACE(strsignal(sig));
        start();
        wait_for_title();
        ASSERT_TRUE(term->wait_idle());
        rlimit no_core{0, 0};
        ASSERT_EQ(prlimit(term->pid(), RLIMIT_CORE, &no_core, nullptr), 0) << std::strerror(errno);
        term->kill(sig);
        auto status = term->wait_exit();
        ASSERT_TRUE(status) << "still running";
        // The sanitizers report a fault themselves and exit; otherwise the signal ends it.
        if (!kSanitized || sig == SIGABRT) {
            EXPECT_FALSE(status->exited) << "exit status " << status->code;
            EXPECT_EQ(status->signal, sig);
        }
        expect_terminal_restored();
    }
}

// Two ending signals that wait together while the program is stopped end it once, with
// the terminal given back.
TEST_F(ProgramTest, SecondSignalBeforeTheFirstIsAnsweredStillRestoresTheTerminal) {
    start();
    wait_for_title();
    ASSERT_TRUE(term->wait_idle());
    term->kill(SIGSTOP);
    ASSERT_TRUE(term->wait_stopped());
    term->kill(SIGINT);
    term->kill(SIGTERM);
    term->kill(SIGCONT);
    auto status = term->wait_exit();
    ASSERT_TRUE(status) << "still running";
    EXPECT_TRUE(status->exited) << "killed by signal " << status->signal;
    EXPECT_TRUE(status->code == 128 + SIGINT || status->code == 128 + SIGTERM) << status->code;
    ASSERT_TRUE(term->wait_until([&] { return !term->alt_screen() && term->cursor_visible(); }));
    expect_terminal_restored();
}

// The first ending signal is left to the main flow. One that never answers it (the probe
// stops looking at its signals) is still ended by the second, from its handler, which gives
// the terminal back by itself.
TEST_F(ProgramTest, SecondEndingSignalEndsAMainFlowThatDoesNotAnswerTheFirst) {
    Options options;
    options.args = {"--not-answering"};
    term = std::make_unique<Terminal>(signal_probe_path(), folder.path(), options);
    ASSERT_TRUE(term->wait_for_text(1, 1, "not answering")) << term->screen_text();
    term->kill(SIGTERM);
    ASSERT_TRUE(term->wait_for_text(2, 1, "+")) << "the first signal did not leave it running";
    term->kill(SIGINT);
    auto status = term->wait_exit();
    ASSERT_TRUE(status) << "still running after the second signal";
    EXPECT_TRUE(status->exited) << "killed by signal " << status->signal;
    EXPECT_EQ(status->code, 128 + SIGINT);
    expect_terminal_restored();
}

// A second ending signal that comes while the handler of the first has not yet noted it
// waits for that handler, and is then taken as the second: it ends a main flow that does
// not answer.
TEST_F(ProgramTest, ASignalInsideTheFirstSignalsHandlerIsTakenAsTheSecond) {
    Options options;
    options.args = {"--signal-in-handler"};
    term = std::make_unique<Terminal>(signal_probe_path(), folder.path(), options);
    ASSERT_TRUE(term->wait_for_text(1, 1, "not answering")) << term->screen_text();
    term->kill(SIGTERM);
    auto status = term->wait_exit();
    ASSERT_TRUE(status) << "still running: both signals were taken as the first";
    EXPECT_TRUE(status->exited) << "killed by signal " << status->signal;
    EXPECT_EQ(status->code, 128 + SIGINT);
    expect_terminal_restored();
}

TEST_F(ProgramTest, HangUpEndsTheProgramInsteadOfLooping) {
    start();
    wait_for_title();
    term->hang_up();
    auto status = term->wait_exit(2000ms);
    ASSERT_TRUE(status) << "still running after the terminal hung up";
    EXPECT_TRUE(status->exited) << "killed by signal " << status->signal;
    EXPECT_EQ(status->code, 128 + SIGHUP);
}

TEST_F(ProgramTest, SuspendRestoresTheTerminalAndContinueRedraws) {
    start();
    wait_for_title();
    ASSERT_NO_FATAL_FAILURE(suspend_and_expect_restored());

    term->kill(SIGCONT);
    ASSERT_TRUE(term->wait_until([&] { return term->alt_screen(); }));
    wait_for_title();
    EXPECT_EQ(term->cell(9, 8).fg, fg_of(ColorRole::title));
    EXPECT_FALSE(term->cursor_visible());
    term->send("x");
    wait_for_question();
}

TEST_F(ProgramTest, SmallTerminalShowsARequestUntilItIsLargeEnough) {
    start();
    wait_for_title();
    ASSERT_TRUE(term->wait_quiet(50ms));
    const std::vector<ScreenCell> title = term->snapshot();
    term->resize(20, 60);
    ASSERT_TRUE(screen_shows("needs 80 x 25, this window is 60 x 20")) << term->screen_text();
    ASSERT_TRUE(screen_shows("Please make the window larger.")) << term->screen_text();
    ASSERT_TRUE(term->wait_quiet(50ms));
    // The request is centred, and nothing else is on the screen.
    int rows_with_text = 0;
    for (int row = 1; row <= term->rows(); ++row) {
        std::string line = term->row_text(row);
        if (line.find_first_not_of(' ') == std::string::npos) continue;
        ++rows_with_text;
        size_t first = line.find_first_not_of(' ');
        size_t last = line.find_last_not_of(' ');
        EXPECT_LE(first > 60 - 1 - last ? first - (60 - 1 - last) : (60 - 1 - last) - first, 1u)
            << "not centred: '" << line << "'";
        EXPECT_TRUE(row >= 8 && row <= 12) << "row " << row << ": " << line;
    }
    EXPECT_EQ(rows_with_text, 4);

    term->send("x");  // typed blind: dropped, so the title stays
    ASSERT_TRUE(term->wait_input_read());
    term->resize(25, 80);
    EXPECT_TRUE(term->wait_until([&] { return term->snapshot() == title; }))
        << "the screen comes back cell for cell:\n"
        << term->screen_text();
    EXPECT_FALSE(term->wait_for_text(8, 5, "ACTIVE", 200ms));

    term->send("x");
    wait_for_question();
}

TEST_F(ProgramTest, StartedOnASmallTerminalGoesOnOnceItIsLargeEnough) {
    Options small;
    small.rows = 20;
    small.cols = 60;
    start(small);
    ASSERT_TRUE(screen_shows("needs 80 x 25, this window is 60 x 20")) << term->screen_text();
    term->resize(25, 80);
    wait_for_title();
    // The title answers the key pressed once it waits; a key that comes while the new
    // size is still being taken in belongs to the screen before.
    ASSERT_TRUE(term->wait_idle());
    term->send("x");
    wait_for_question();
    term->kill(SIGTERM);
    auto status = term->wait_exit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 128 + SIGTERM);
    expect_terminal_restored();
    // What the shell prints next scrolls the whole screen: the terminal's scrolling
    // region is not left at the size the program started with.
    term->shell_output("\x1b[25;1Hfirst\r\nsecond");
    EXPECT_EQ(term->text(24, 1, 5), "first") << term->screen_text();
    EXPECT_EQ(term->text(25, 1, 6), "second") << term->screen_text();
}

// LINES and COLUMNS left in the environment by another window do not hide the real
// size: the program goes by the terminal alone.
TEST_F(ProgramTest, SizeComesFromTheTerminalNotFromTheEnvironment) {
    Options right_size;
    right_size.env = {{"LINES", "24"}, {"COLUMNS", "80"}};
    start(right_size);
    wait_for_title();
    EXPECT_FALSE(screen_shows("needs 80 x 25", 100ms)) << term->screen_text();

    Options small;
    small.rows = 20;
    small.cols = 70;
    small.env = {{"LINES", "25"}, {"COLUMNS", "80"}};
    start(small);
    EXPECT_TRUE(screen_shows("needs 80 x 25, this window is 70 x 20")) << term->screen_text();
    term->resize(25, 80);
    wait_for_title();
}

// Most terminals open with 24 rows: the request says how to get the 25th.
TEST_F(ProgramTest, WindowOneRowShortIsToldHowToGetTheRow) {
    Options options;
    options.rows = 24;
    start(options);
    ASSERT_TRUE(screen_shows("needs 80 x 25, this window is 80 x 24")) << term->screen_text();
    EXPECT_TRUE(screen_shows("Please make the window one row taller:")) << term->screen_text();
    EXPECT_FALSE(term->cursor_visible());
    term->resize(25, 80);
    wait_for_title();
}

// Keys the learner may press in the middle of an answer, in this terminal's own forms:
// only letters are judged, nothing ends the session but Esc, and the cursor shows where
// the next letter goes.
TEST_P(TerminalTypeTest, KeysInTheMiddleOfAnAnswer) {
    start_on_type();
    reach_first_question();
    EXPECT_TRUE(term->wait_until([&] { return cursor_on_next_blank(); }))
        << "the first letter's place";
    for (int letter = 1; letter <= 2; ++letter) {
        ASSERT_TRUE(type_right_letter()) << term->screen_text();
        EXPECT_TRUE(cursor_on_next_blank()) << "after right letter " << letter;
    }

    // Home, Alt+Backspace and Alt+Enter: nothing at all. F1 and Alt+5 (F5): their pop-up,
    // which Esc closes, and the answer goes on at the same letter.
    ASSERT_TRUE(term->wait_quiet(50ms));
    const std::vector<ScreenCell> before = term->snapshot();
    const ScreenPos cursor = term->cursor_position();
    const int bells = term->bells();
    struct MidAnswerKey {
        const char* bytes;
        bool opens_popup;
    };
    for (MidAnswerKey key : {MidAnswerKey{GetParam().home, false}, MidAnswerKey{"\x1b\x7f", false},
                             MidAnswerKey{"\x1b\r", false}, MidAnswerKey{GetParam().f1, true},
                             MidAnswerKey{"\x1b"
                                          "5",
                                          true}}) {
        SCOPED_TRACE(hex(key.bytes));
        term->send(key.bytes);
        ASSERT_TRUE(term->wait_input_read());
        if (key.opens_popup) {
            ASSERT_TRUE(term->wait_for_text(21, 30, " Press {ESC} to exit "))
                << term->screen_text();
            EXPECT_FALSE(term->cursor_visible()) << "no cursor in a pop-up";
            term->send("\x1b");
        } else {
            ASSERT_TRUE(term->wait_quiet(50ms));
        }
        EXPECT_TRUE(term->wait_until([&] {
            return term->snapshot() == before && term->cursor_position() == cursor;
        })) << term->screen_text();
        EXPECT_EQ(term->bells(), bells);
    }

    // Ctrl+S and a typed "←" are wrong letters: the bell, and the screen goes on.
    for (const char* key : {"\x13", "←"}) {
        SCOPED_TRACE(hex(key));
        int rung = term->bells();
        term->send(key);
        EXPECT_TRUE(term->wait_until([&] { return term->bells() == rung + 1; }));
    }
    ASSERT_TRUE(type_right_letter()) << "the screen froze?\n" << term->screen_text();
    EXPECT_TRUE(cursor_on_next_blank());
    EXPECT_FALSE(screen_shows("Results", 100ms));

    // Alt+0 is F10: the answer is shown, and the cursor hides.
    term->send(
        "\x1b"
        "0");
    EXPECT_TRUE(term->wait_until([&] { return next_blank().col == 0; })) << term->screen_text();
    EXPECT_TRUE(term->wait_until([&] { return !term->cursor_visible(); }));
}

// Mid-answer, a window made too small and large again, and a stop and continue, give
// back the screen cell for cell, with the cursor on its blank.
TEST_P(TerminalTypeTest, ResizeAndSuspendGiveTheScreenBack) {
    start_on_type();
    reach_first_question();
    ASSERT_TRUE(type_right_letter()) << term->screen_text();
    ASSERT_TRUE(cursor_on_next_blank());
    ASSERT_TRUE(term->wait_quiet(50ms));
    const std::vector<ScreenCell> before = term->snapshot();
    const ScreenPos cursor = term->cursor_position();
    auto screen_back = [&] {
        return term->wait_until([&] {
            return term->snapshot() == before && term->cursor_visible() &&
                   term->cursor_position() == cursor;
        });
    };

    term->resize(20, 60);
    ASSERT_TRUE(screen_shows("needs 80 x 25, this window is 60 x 20")) << term->screen_text();
    EXPECT_FALSE(term->cursor_visible());
    term->resize(25, 80);
    EXPECT_TRUE(screen_back()) << term->screen_text();

    ASSERT_NO_FATAL_FAILURE(suspend_and_expect_restored());
    term->kill(SIGCONT);
    EXPECT_TRUE(screen_back()) << term->screen_text();

    ASSERT_TRUE(type_right_letter()) << term->screen_text();
    EXPECT_TRUE(cursor_on_next_blank());
}

// A second Ctrl+Z while the program takes the terminal back after a stop (the probe
// raises it right there) waits until the terminal is the program's: its stop then gives
// the terminal back whole, and once continued the program takes the terminal again before
// it draws anything on the shell's screen.
TEST_F(ProgramTest, StopWhileTakingTheTerminalBackGivesItBackWhole) {
    Options options;
    options.args = {"--stop-in-resume"};
    term = std::make_unique<Terminal>(signal_probe_path(), folder.path(), options);
    ASSERT_TRUE(term->wait_for_text(1, 1, "waiting")) << term->screen_text();
    ASSERT_NO_FATAL_FAILURE(suspend_and_expect_restored());

    const size_t continued = term->output().size();
    term->kill(SIGCONT);
    ASSERT_TRUE(term->wait_until([&] {
        return term->output().find(kLeaveAltScreen, continued) != std::string::npos;
    })) << "stopped again without giving the terminal back";
    ASSERT_TRUE(term->wait_stopped()) << "not stopped again";
    ASSERT_TRUE(term->wait_until([&] { return !term->alt_screen() && term->cursor_visible(); }));
    expect_terminal_restored();

    const size_t second = term->output().size();
    term->kill(SIGCONT);
    ASSERT_TRUE(term->wait_for_text(1, 1, "waiting")) << term->screen_text();
    EXPECT_TRUE(term->alt_screen());
    EXPECT_EQ(term->output().compare(second, kEnterAltScreen.size(), kEnterAltScreen), 0)
        << hex(term->output().substr(second));
}

// Under `make run` Ctrl+Z stops make too, and the shell may take the terminal back while
// the program is still giving it back: that must not leave the program stopped once the
// shell continues the job.
TEST_F(ProgramTest, StopWhileTheShellTakesTheTerminalContinuesOnFg) {
    start();
    reach_first_question();
    ASSERT_TRUE(cursor_on_next_blank());
    ASSERT_TRUE(term->wait_quiet(50ms));
    const std::vector<ScreenCell> before = term->snapshot();
    const size_t written = term->output().size();
    term->stop_after_shell_took_terminal();
    ASSERT_TRUE(term->wait_until([&] {
        return term->output().find(kLeaveAltScreen, written) != std::string::npos;
    })) << "the terminal was not given back";
    EXPECT_TRUE(term->wait_until([&] { return term->snapshot() == before; }))
        << "the question did not come back\n"
        << term->screen_text();
    EXPECT_TRUE(type_right_letter()) << term->screen_text();
}

INSTANTIATE_TEST_SUITE_P(Terminals, TerminalTypeTest, ::testing::ValuesIn(kTerminalTypes),
                         [](const auto& info) { return test_name(info.param.term); });

struct RefusedKeyLook {
    const char* term;
    ScreenCell shown;  // the refused "#" on its blank
};

class RefusedKeyTest : public ProgramTest, public ::testing::WithParamInterface<RefusedKeyLook> {};

// With the beep off, a refused key shows on its blank, apart from the panel's cells in
// every kind of terminal (unreversed where the panels are reversed), and after a moment
// the blank is back as it was, with the cursor on it.
TEST_P(RefusedKeyTest, ShowsOnItsBlankThenTheBlankAgain) {
    // The Present and the Imperfect, no bell, the verbs blanked.
    Settings no_bell;
    for (Tense t : kTenses) no_bell.tenses[t] = is_simple_tense(t);
    no_bell.beep = false;
    no_bell.blanks[BlankKind::subject] = no_bell.blanks[BlankKind::object] = false;
    std::ofstream(folder.path() / "passdef", std::ios::binary) << settings_text(no_bell);
    Options options;
    options.term = GetParam().term;
    start(options);
    reach_first_question();
    ASSERT_TRUE(cursor_on_next_blank()) << term->screen_text();
    const ScreenPos blank = term->cursor_position();
    const ScreenCell before = term->cell(blank.row, blank.col);
    const auto sent = std::chrono::steady_clock::now();
    term->send("#");
    ASSERT_TRUE(term->wait_until([&] { return term->cell(blank.row, blank.col).text == "#"; }))
        << term->screen_text();
    EXPECT_EQ(term->cell(blank.row, blank.col), GetParam().shown);
    ScreenCell look = term->cell(blank.row, blank.col);
    look.text = before.text;
    EXPECT_NE(look, before) << "it looks otherwise than the blank";
    ASSERT_TRUE(blank_back(blank, before)) << term->screen_text();
    EXPECT_GE(std::chrono::steady_clock::now() - sent, 290ms) << "it stays for a moment";
    EXPECT_EQ(term->bells(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, RefusedKeyTest,
    ::testing::Values(RefusedKeyLook{"xterm-256color",
                                     {"#", fg_of(ColorRole::refused_key),
                                      bg_of(ColorRole::refused_key), false}},
                      // Eight colours: the bright foreground as its dark colour in bold.
                      RefusedKeyLook{"xterm",
                                     {"#", palette(color_pair(ColorRole::refused_key).fg & 7),
                                      bg_of(ColorRole::refused_key), true}},
                      RefusedKeyLook{"vt100", {"#", -1, -1, true}}),
    [](const auto& info) { return test_name(info.param.term); });

// Two refused keys sent together: the first one's moment ends at once, since a key is
// already waiting, and the second shows on the blank in its turn; neither is lost, and the
// entry goes on.
TEST_F(ProgramTest, RefusedKeysTypedAheadAreEachTakenInTurn) {
    start();
    reach_first_question();
    ASSERT_TRUE(cursor_on_next_blank()) << term->screen_text();
    const ScreenPos blank = term->cursor_position();
    const ScreenCell before = term->cell(blank.row, blank.col);
    ASSERT_TRUE(term->wait_quiet(50ms));
    const int bells = term->bells();
    const auto sent = std::chrono::steady_clock::now();
    term->send("#$");
    ASSERT_TRUE(term->wait_until([&] { return term->bells() == bells + 2; }))
        << "bells: " << term->bells() - bells;
    EXPECT_LT(std::chrono::steady_clock::now() - sent, 290ms)
        << "the first refused key waited out its moment with a key behind it";
    ASSERT_TRUE(term->wait_until([&] { return term->cell(blank.row, blank.col).text == "$"; }))
        << term->screen_text();
    ASSERT_TRUE(blank_back(blank, before)) << term->screen_text();
    EXPECT_EQ(term->bells(), bells + 2);
    EXPECT_TRUE(type_right_letter()) << term->screen_text();
}

// A teacher's twenty items of "essen" in the traditional spelling ("Man ißt den Apfel."),
// drilled in the Present with the current spelling on and the active verb blanked: the
// blank is "isst", and "i", "s", "s", "t" fill it without a bell.
TEST_F(ProgramTest, TheCurrentSpellingIsTypedWithSs) {
    Settings settings;
    for (Tense t : kTenses) settings.tenses[t] = t == Tense::present;
    settings.direction = Direction::rodizav_to_active;
    settings.blanks[BlankKind::subject] = settings.blanks[BlankKind::object] = false;
    settings.current_spelling = true;
    std::ofstream(folder.path() / "passdef", std::ios::binary) << settings_text(settings);
    std::string items;
    for (const char* food :
         {"Apfel",  "Kuchen",   "Salat",   "Reis",     "Fisch",  "Joghurt",  "Pudding",
          "Braten", "Spinat",   "Kohl",    "Quark",    "Honig",  "Schinken", "Keks",
          "Toast",  "Zwieback", "Eintopf", "Pfirsich", "Hering", "Senf"}) {
        const std::string noun = food;
        items += "essen, i\xc3\x9ft, a\xc3\x9f, gegessen\n2, essen, to eat, der " + noun + ", " +
                 noun + "\n1233, 3322, 3, 3\nMan i\xc3\x9ft den " + noun + ".\nDer " + noun +
                 " wird gegessen.\n\n";
    }
    std::ofstream(folder.path() / "essen.txt", std::ios::binary) << items;
    Options options;
    options.args = {"--items", (folder.path() / "essen.txt").string()};
    start(options);
    reach_first_question();
    ASSERT_TRUE(term->wait_until([&] {
        return term->cursor_visible() && term->cursor_position().row == 10;
    })) << term->screen_text();
    const ScreenPos blank = term->cursor_position();
    EXPECT_EQ(term->text(10, blank.col - 4, 9), "Man ____ ") << term->screen_text();
    ASSERT_TRUE(term->wait_quiet(50ms));
    const int bells = term->bells();
    term->send("isst");
    EXPECT_TRUE(term->wait_for_text(10, blank.col - 4, "Man isst den ")) << term->screen_text();
    EXPECT_EQ(term->bells(), bells);
}

// Without colours the highlighted words are underlined: reversed like the rest of the
// panel, they would not stand apart otherwise.
TEST_F(ProgramTest, HighlightStandsApartWithoutColours) {
    Options options;
    options.term = "vt100";
    start(options);
    reach_first_question();
    for (int row : {10, 16}) {
        SCOPED_TRACE("row " + std::to_string(row));
        int underlined = 0;
        int plain = 0;
        for (int col = 5; col <= 76; ++col) {
            ScreenCell cell = term->cell(row, col);
            if (cell.text == " ") continue;
            EXPECT_TRUE(cell.reverse);
            ++(cell.underline ? underlined : plain);
        }
        EXPECT_GT(underlined, 0) << term->row_text(row);
        EXPECT_GT(plain, 0) << term->row_text(row);
    }
}

// When waiting for keys fails (here: poll() refuses two descriptors once the limit of open
// files is one), the program ends with a message instead of spinning.
TEST_F(ProgramTest, FailingWaitForKeysEndsWithAMessage) {
    start();
    wait_for_title();
    ASSERT_TRUE(term->wait_idle());
    rlimit one{1, 1};
    ASSERT_EQ(prlimit(term->pid(), RLIMIT_NOFILE, &one, nullptr), 0) << std::strerror(errno);
    term->send("x");
    auto status = term->wait_exit();
    ASSERT_TRUE(status) << "still running: it spins";
    EXPECT_TRUE(status->exited) << "killed by signal " << status->signal;
    EXPECT_NE(status->code, 0);
    expect_terminal_restored();
    const std::string& out = term->output();
    size_t restored = out.rfind(kLeaveAltScreen);
    ASSERT_NE(restored, std::string::npos) << hex(out);
    // A sanitized build cannot print it: the sanitizers' own checks need a descriptor.
    if (!kSanitized) {
        EXPECT_TRUE(contains(out.substr(restored), "Cannot wait for the keyboard"))
            << out.substr(restored);
    }
}

struct StartError {
    const char* name;
    void (*make)(const std::filesystem::path& passdef);  // puts something else at passdef
    const char* message;
};

class StartErrorTest : public ProgramTest, public ::testing::WithParamInterface<StartError> {};

// A settings file that cannot be read ends the program at once, with the message after the
// terminal is given back; what stands at passdef is left as it was (a pipe, never waited
// on).
TEST_P(StartErrorTest, IsReportedAfterTheTerminalIsRestored) {
    std::filesystem::path passdef = folder.path() / "passdef";
    std::filesystem::remove(passdef);
    GetParam().make(passdef);
    start();
    expect_fatal_error(GetParam().message);
    std::error_code ec;
    EXPECT_FALSE(std::filesystem::is_regular_file(passdef, ec)) << "a file was made";
}

INSTANTIATE_TEST_SUITE_P(
    SettingsFile, StartErrorTest,
    ::testing::Values(
        StartError{"Missing", [](const std::filesystem::path&) {}, "File not found: passdef"},
        StartError{"Folder",
                   [](const std::filesystem::path& passdef) {
                       std::filesystem::create_directory(passdef);
                   },
                   "passdef is a folder, not a file"},
        StartError{"Fifo",
                   [](const std::filesystem::path& passdef) { mkfifo(passdef.c_str(), 0644); },
                   "passdef is not a regular file"},
        StartError{"LinkToNowhere",
                   [](const std::filesystem::path& passdef) {
                       std::filesystem::create_symlink("gone", passdef);
                   },
                   "File not found: passdef"}),
    [](const auto& info) { return std::string(info.param.name); });

std::string file_bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The learner protected passdef: leaving through the exit question reports it after the
// terminal is given back, and the file keeps its bytes, mode and inode.
TEST_F(ProgramTest, ReadOnlySettingsFileIsReportedAndLeftAlone) {
    std::filesystem::path passdef = folder.path() / "passdef";
    ASSERT_EQ(chmod(passdef.c_str(), 0444), 0);
    struct stat before {};
    ASSERT_EQ(stat(passdef.c_str(), &before), 0);
    std::string bytes_before = file_bytes(passdef);

    start();
    reach_first_question();
    term->send("\x1b");
    ASSERT_TRUE(term->wait_until([&] {
        std::string screen = term->screen_text();
        return contains(screen, "Results of Practice Session") &&
               contains(screen, "Press any key to continue");
    })) << term->screen_text();
    term->send(" ");
    // The save comes as the exit question opens, before its key; should the question
    // stand there all the same, "y" leaves through it.
    if (term->wait_for_text(8, 22, kExitQuestion)) term->send("y");
    expect_fatal_error("Permission denied: passdef");

    struct stat after {};
    ASSERT_EQ(stat(passdef.c_str(), &after), 0);
    EXPECT_EQ(file_bytes(passdef), bytes_before);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, 0444u);
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"passdef", "passmanu.doc", "passlog"}))
        << "no save left behind: the settings, the manual and the session's record only";
}

struct NoTerminalCase {
    const char* name;
    bool stdin_tty, stdout_tty;
    const char* term;
    const char* message;
};

class NoTerminalTest : public ProgramTest, public ::testing::WithParamInterface<NoTerminalCase> {};

TEST_P(NoTerminalTest, EndsWithAMessageAndLeavesTheTerminalAlone) {
    Options options;
    options.stdin_tty = GetParam().stdin_tty;
    options.stdout_tty = GetParam().stdout_tty;
    options.term = GetParam().term;
    start(options);
    auto status = term->wait_exit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 2);
    EXPECT_TRUE(contains(term->output(), GetParam().message)) << term->output();
    EXPECT_FALSE(contains(term->output(), "\x1b")) << hex(term->output());
    EXPECT_EQ(term->modes().c_lflag, term->initial_modes().c_lflag);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, NoTerminalTest,
    ::testing::Values(
        NoTerminalCase{"StdinNotATerminal", false, true, "xterm-256color", "needs a terminal"},
        NoTerminalCase{"StdoutNotATerminal", true, false, "xterm-256color", "needs a terminal"},
        NoTerminalCase{"UnknownTerminalType", true, true, "no-such-terminal", "check TERM"},
        NoTerminalCase{"NoCursorAddressing", true, true, "dumb", "check TERM"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
