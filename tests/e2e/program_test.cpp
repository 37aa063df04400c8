// The built program on a terminal emulator: what the learner sees, how keys and signals
// reach it, and how it leaves the terminal behind.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <memory>

#include "pty_terminal.h"

using namespace e2e;
using namespace std::chrono_literals;

namespace {

// Palette index of a colour in the PC numbering (1 blue, 4 red, 6 brown).
int palette(int pc) {
    static const int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return ansi[pc & 7] + (pc & 8);
}

constexpr const char* kPressAnyKey = " Press any key to continue ";
constexpr const char* kExitQuestion = "Exit from program.  Are you sure?  Y/N";
constexpr const char* kFarewell = "   Auf Wiedersehen.  Bis zum nächsten Mal!    ";
// What curses sends to leave the alternate screen on xterm.
constexpr std::string_view kLeaveAltScreen = "\x1b[?1049l";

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
    }

    bool screen_shows(std::string_view text, Millis limit = 3000ms) {
        return term->wait_until([&] { return contains(term->screen_text(), text); }, limit);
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

    RunFolder folder;
    std::unique_ptr<Terminal> term;
};

struct ExpectedText {
    int row, col;
    const char* text;
    int fg, bg;  // PC colours
};

TEST_F(ProgramTest, FirstScreenIsTheTitleOverTheDrillPage) {
    start();
    wait_for_title();
    const ExpectedText expected[] = {
        {1, 1, " f1 Help    f2 Dictionary", 0, 3},  // function-key bar
        {2, 1, " f10  Answer ", 0, 7},              // key legend
        {3, 2, "ESC", 4, 7},
        {2, 20, "▒▒▒▒", 0, 7},   // shaded background
        {7, 3, "╔════", 14, 0},  // title frame
        {9, 8, "SatzWandlerei", 14, 0},
        {11, 8, "II. Active / Rodizav Voice", 14, 0},
        {15, 10, "Portions of this program", 9, 1},
        {21, 26, kPressAnyKey, 15, 4},
        {23, 1, "      ", 15, 3},  // band of the drill page
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(std::string("row ") + std::to_string(e.row) + " " + e.text);
        EXPECT_TRUE(term->wait_for_text(e.row, e.col, e.text, 1000ms));
        for (int col = e.col; col < e.col + 4; ++col) {
            ScreenCell cell = term->cell(e.row, col);
            EXPECT_EQ(cell.fg, palette(e.fg)) << "column " << col;
            EXPECT_EQ(cell.bg, palette(e.bg)) << "column " << col;
            EXPECT_FALSE(cell.bold || cell.blink || cell.reverse) << "column " << col;
        }
    }
    EXPECT_TRUE(term->alt_screen());
    EXPECT_FALSE(term->cursor_visible());

    // One full colour paint, and nothing more while the program waits for a key.
    ASSERT_TRUE(term->wait_quiet(100ms));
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
    wait_for_title();
    term->send("x");
    wait_for_question();
    EXPECT_EQ(term->cell(8, 5).fg, palette(12));
    EXPECT_EQ(term->cell(8, 5).bg, palette(4));
    EXPECT_EQ(term->cell(14, 5).fg, palette(9));
    EXPECT_EQ(term->cell(14, 5).bg, palette(1));
    EXPECT_TRUE(term->wait_for_text(5, 3, "║  1 ║"));
    EXPECT_TRUE(term->wait_until([&] { return !contains(term->screen_text(), kPressAnyKey); }))
        << term->screen_text();
    // The key that closed the title is dropped, not judged as the first letter of the
    // answer (a wrong letter would ring the bell).
    ASSERT_TRUE(term->wait_quiet(100ms));
    EXPECT_EQ(term->bells(), 0);
}

TEST_F(ProgramTest, EscLeadsThroughResultsToExitAndYesRestoresTheTerminal) {
    start();
    wait_for_title();
    term->send("x");
    wait_for_question();
    term->send("\x1b");
    ASSERT_TRUE(screen_shows("Results of Practice Session")) << term->screen_text();
    // The results drop keys typed before they stand complete: wait until they wait.
    ASSERT_TRUE(term->wait_idle());
    term->send(" ");
    ASSERT_TRUE(term->wait_for_text(8, 22, kExitQuestion)) << term->screen_text();
    term->send("y");
    // The farewell slides into row 21 in well under three seconds, white on red.
    const auto slide_start = std::chrono::steady_clock::now();
    ASSERT_TRUE(term->wait_for_text(21, 1, std::string(3, ' ') + kFarewell, 3000ms))
        << term->screen_text();
    const auto slide = std::chrono::steady_clock::now() - slide_start;
    EXPECT_LT(slide, 3000ms);
    EXPECT_GT(slide, 500ms) << "slow enough to be seen";
    for (int col : {4, 22, 49, 80}) {
        EXPECT_EQ(term->cell(21, col).fg, palette(15)) << col;
        EXPECT_EQ(term->cell(21, col).bg, palette(4)) << col;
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
                                           EndingSignal{"CtrlC", 0, "\x03", 128 + 2}),
                         [](const auto& info) { return std::string(info.param.name); });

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
    // Curses ignores SIGTSTP while it updates the screen: stop it where a person would.
    ASSERT_TRUE(term->wait_idle());
    term->kill(SIGTSTP);
    ASSERT_TRUE(term->wait_until([&] {
        return !term->alt_screen() && term->cursor_visible() && (term->modes().c_lflag & ECHO);
    })) << "terminal not given back while stopped";
    expect_terminal_restored();

    term->kill(SIGCONT);
    ASSERT_TRUE(term->wait_until([&] { return term->alt_screen(); }));
    wait_for_title();
    EXPECT_EQ(term->cell(9, 8).fg, palette(14));
    EXPECT_FALSE(term->cursor_visible());
    term->send("x");
    wait_for_question();
}

TEST_F(ProgramTest, SmallTerminalShowsARequestUntilItIsLargeEnough) {
    start();
    wait_for_title();
    term->resize(20, 60);
    ASSERT_TRUE(screen_shows("Please enlarge the terminal")) << term->screen_text();
    ASSERT_TRUE(screen_shows("to at least 80 x 25.")) << term->screen_text();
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
        EXPECT_TRUE(row == 10 || row == 11) << "row " << row << ": " << line;
    }
    EXPECT_EQ(rows_with_text, 2);

    term->send("x");  // typed blind: dropped, so the title stays
    ASSERT_TRUE(term->wait_input_read());
    term->resize(25, 80);
    wait_for_title();
    EXPECT_TRUE(term->wait_for_text(1, 1, " f1 Help"));
    EXPECT_EQ(term->cell(21, 26).bg, palette(4));
    EXPECT_FALSE(term->wait_for_text(8, 5, "ACTIVE", 200ms));

    term->send("x");
    wait_for_question();
}

TEST_F(ProgramTest, StartedOnASmallTerminalGoesOnOnceItIsLargeEnough) {
    Options small;
    small.rows = 20;
    small.cols = 60;
    start(small);
    ASSERT_TRUE(screen_shows("to at least 80 x 25.")) << term->screen_text();
    term->resize(25, 80);
    wait_for_title();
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

TEST_F(ProgramTest, MissingSettingsFileIsReportedAfterTheTerminalIsRestored) {
    std::filesystem::remove(folder.path() / "passdef");
    start();
    auto status = term->wait_exit();
    ASSERT_TRUE(status) << term->screen_text();
    EXPECT_TRUE(status->exited);
    EXPECT_NE(status->code, 0);
    expect_terminal_restored();
    const std::string& out = term->output();
    size_t restored = out.rfind(kLeaveAltScreen);
    ASSERT_NE(restored, std::string::npos) << hex(out);
    std::string after = out.substr(restored);
    EXPECT_TRUE(contains(after, "File not found: passdef")) << after;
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
