// The terminal back-end on real terminal descriptions: the bytes terminals send for keys
// become the program's keys, colours reach the terminal in its own numbering, and a
// one-cell change costs about what its escape sequences must cost.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "pty_terminal.h"

using namespace e2e;
using namespace std::chrono_literals;

namespace {

// A key as the probe shows it: its bytes in hex ("00 3b" for F1).
std::string key_hex(int byte) {
    char text[8];
    std::snprintf(text, sizeof text, "%02x", byte);
    return text;
}
std::string ext(int scan) {
    return "00 " + key_hex(scan);
}
std::string chr(unsigned char c) {
    return key_hex(c);
}

struct KeyCase {
    const char* name;
    std::string bytes;              // what the terminal sends
    std::vector<std::string> keys;  // what the program gets
};

// The probe shows key k on row 1 + (k - 1) % 23 and the count on row 24.
class KeyProbe {
  public:
    explicit KeyProbe(const std::string& term, Options options = {}) {
        options.term = term;
        terminal = std::make_unique<Terminal>(key_probe_path(), folder.path(), options);
        EXPECT_TRUE(terminal->wait_for_text(24, 1, "keys: 0 ")) << terminal->screen_text();
    }

    // Sends the bytes and checks the keys that come out of them.
    void check(const KeyCase& c) {
        SCOPED_TRACE(std::string(c.name) + " (" + hex(c.bytes) + ")");
        terminal->send(c.bytes);
        count += static_cast<int>(c.keys.size());
        std::string counter = "keys: " + std::to_string(count) + " ";
        ASSERT_TRUE(terminal->wait_for_text(24, 1, counter, 2000ms)) << terminal->screen_text();
        for (size_t i = 0; i < c.keys.size(); ++i) {
            int k = count - static_cast<int>(c.keys.size()) + static_cast<int>(i) + 1;
            int row = 1 + (k - 1) % 23;
            EXPECT_EQ(terminal->text(row, 1, static_cast<int>(c.keys[i].size()) + 2),
                      c.keys[i] + "  ")
                << "key " << i + 1 << "\n"
                << terminal->screen_text();
        }
    }

    RunFolder folder;
    std::unique_ptr<Terminal> terminal;
    int count = 0;
};

const std::string kHash = chr('#');  // ends cases whose keys would otherwise be invisible

// What every terminal sends the same way.
std::vector<KeyCase> common_cases() {
    return {
        {"letters", "Ball", {chr('B'), chr('a'), chr('l'), chr('l')}},
        {"umlauts",
         "äöüßÄÖÜ",
         {chr(0x84), chr(0x94), chr(0x81), chr(0xe1), chr(0x8e), chr(0x99), chr(0x9a)}},
        {"other CP437 letters", "éñ", {chr(0x82), chr(0xa4)}},
        {"dead key diaeresis", "a\xcc\x88O\xcc\x88u\xcc\x88", {chr(0x84), chr(0x99), chr(0x81)}},
        {"lone combining mark", "\xcc\x88#", {kHash}},
        {"no CP437 form", "€\xe2\x9c\x93#", {kHash}},
        {"Enter", "\r\n", {chr(13), chr(13)}},
        {"Backspace", "\x7f\x08", {chr(8), chr(8)}},
        {"Tab and Space", "\t ", {chr(9), chr(' ')}},
        {"Alt letters",
         "\x1b"
         "a",
         {ext(30)}},
        {"Alt+O", "\x1bo", {ext(24)}},
        {"Alt+U", "\x1bu", {ext(22)}},
        {"Alt+S", "\x1bs", {ext(31)}},
        {"Alt+Q", "\x1bq", {ext(16)}},
        {"Alt+M", "\x1bM", {ext(50)}},
        {"lone Esc", "\x1b", {chr(27)}},
        {"Alt with digits is F1-F10",
         "\x1b"
         "1\x1b"
         "5\x1b"
         "0",
         {ext(59), ext(63), ext(68)}},
        {"Alt with a sign, Backspace or Enter is no key here, not Esc",
         "\x1b-\x1b \x1b\x7f\x1b\r#",
         {kHash}},
        {"Alt as the eighth bit", "\xe1x\xb5", {ext(30), chr('x'), ext(63)}},
        {"symbols drawn like control codes are printable",
         "←♪○#",
         {chr(0xfe), chr(0xfe), chr(0xfe), kHash}},
        {"Ctrl+S and Ctrl+Q are keys, not flow control", "\x13\x11", {chr(0x13), chr(0x11)}},
        {"unknown sequence", "\x1b[99;5~#", {kHash}},
        {"arrows, normal mode", "\x1b[A\x1b[B\x1b[D\x1b[C", {ext(72), ext(80), ext(75), ext(77)}},
        {"arrows, application mode",
         "\x1bOA\x1bOB\x1bOD\x1bOC",
         {ext(72), ext(80), ext(75), ext(77)}},
        {"PgUp PgDn", "\x1b[5~\x1b[6~", {ext(73), ext(81)}},
        {"Home End, vt220", "\x1b[1~\x1b[4~", {ext(71), ext(79)}},
        {"Home End, xterm", "\x1bOH\x1bOF\x1b[H\x1b[F", {ext(71), ext(79), ext(71), ext(79)}},
        {"F1-F4", "\x1bOP\x1bOQ\x1bOR\x1bOS", {ext(59), ext(60), ext(61), ext(62)}},
        {"F5-F10",
         "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
         {ext(63), ext(64), ext(65), ext(66), ext(67), ext(68)}},
        {"unmapped function keys", "\x1b[23~\x1b[1;5A#", {kHash}},
        {"keypad Enter", "\x1bOM", {chr(13)}},
    };
}

class KeyDecodingTest : public ::testing::TestWithParam<const char*> {};

TEST_P(KeyDecodingTest, TerminalBytesBecomeKeys) {
    KeyProbe probe(GetParam());
    for (const auto& c : common_cases()) {
        probe.check(c);
        if (HasFatalFailure()) return;  // the count is off: later cases would only echo it
    }
    probe.check({"final key", "#", {kHash}});
}

INSTANTIATE_TEST_SUITE_P(Terminals, KeyDecodingTest,
                         ::testing::Values("xterm-256color", "xterm", "screen", "screen-256color",
                                           "tmux-256color", "linux", "vt100"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

TEST(KeyDecodingTest, LinuxConsoleFunctionKeys) {
    KeyProbe probe("linux");
    probe.check({"F1-F5",
                 "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
                 {ext(59), ext(60), ext(61), ext(62), ext(63)}});
}

// Under a Turkish locale toupper('i') is not 'I'; Alt+i is Alt+I all the same.
TEST(KeyDecodingTest, AltLettersUnderATurkishLocale) {
    // Few machines have the locale installed: it is built for the test.
    RunFolder locales;
    std::filesystem::path turkish = locales.path() / "tr_TR.UTF-8";
    std::string build = "localedef -i tr_TR -f UTF-8 '" + turkish.string() + "' >/dev/null 2>&1";
    if (std::system(build.c_str()) < 0 || !std::filesystem::exists(turkish))
        GTEST_SKIP() << "localedef cannot build tr_TR.UTF-8 here";
    Options options;
    options.locale = "tr_TR.UTF-8";
    options.env = {{"LOCPATH", locales.path().string()}};
    KeyProbe probe("xterm-256color", options);
    probe.check({"Alt+i, Alt+I", "\x1bi\x1bI", {ext(23), ext(23)}});
    probe.check({"umlauts", "äİ#", {chr(0x84), kHash}});
}

// A sequence split over two reads is still one key, within the Esc delay.
TEST(KeyDecodingTest, SequenceArrivingInPiecesIsOneKey) {
    KeyProbe probe("xterm-256color");
    probe.terminal->send("\x1b[");
    EXPECT_FALSE(probe.terminal->wait_for_text(24, 1, "keys: 1 ", 5ms));
    probe.check({"rest of Up", "A", {ext(72)}});
}

// Palette index of a colour in the PC numbering (1 blue, 4 red, 6 brown).
int palette(int pc) {
    static const int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return ansi[pc & 7] + (pc & 8);
}

struct ColourCase {
    const char* term;
    bool sixteen;  // bright colours as colours 8-15; else as bold dark ones
};

class ColourTest : public ::testing::TestWithParam<ColourCase> {};

// The probe's strip on row 25: foregrounds 0-15 on background 7 - (fg & 7), then
// backgrounds 0-7 under white, then blinking yellow on blue.
TEST_P(ColourTest, PcColoursReachTheTerminal) {
    Options options;
    options.term = GetParam().term;
    RunFolder folder;
    Terminal terminal(key_probe_path(), folder.path(), options);
    ASSERT_TRUE(terminal.wait_for_text(25, 1, std::string(25, '#'))) << terminal.screen_text();
    auto expect_cell = [&](int col, int fg, int bg, bool blink) {
        SCOPED_TRACE("column " + std::to_string(col));
        ScreenCell cell = terminal.cell(25, col);
        bool bright = fg >= 8;
        if (GetParam().sixteen) {
            EXPECT_EQ(cell.fg, palette(fg));
            EXPECT_FALSE(cell.bold);
        } else {
            EXPECT_EQ(cell.fg, palette(fg & 7));
            EXPECT_EQ(cell.bold, bright);
        }
        EXPECT_EQ(cell.bg, palette(bg));
        EXPECT_EQ(cell.blink, blink);
        EXPECT_FALSE(cell.reverse);
    };
    for (int fg = 0; fg < 16; ++fg) expect_cell(1 + fg, fg, 7 - (fg & 7), false);
    for (int bg = 0; bg < 8; ++bg) expect_cell(17 + bg, 15, bg, false);
    expect_cell(25, 14, 1, true);
}

INSTANTIATE_TEST_SUITE_P(Terminals, ColourTest,
                         ::testing::Values(ColourCase{"xterm-256color", true},
                                           ColourCase{"screen", false}, ColourCase{"xterm", false}),
                         [](const auto& info) {
                             std::string name = info.param.term;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

// A terminal without colours shows bright foregrounds bold and backgrounds reversed; the
// yellow of the highlighted words is underlined on a reversed background.
TEST(NoColourTest, BrightIsBoldAndBackgroundIsReverse) {
    Options options;
    options.term = "vt100";
    RunFolder folder;
    Terminal terminal(key_probe_path(), folder.path(), options);
    ASSERT_TRUE(terminal.wait_for_text(25, 1, std::string(25, '#'))) << terminal.screen_text();
    auto expect_cell = [&](int col, int fg, int bg, bool blink) {
        SCOPED_TRACE("column " + std::to_string(col));
        ScreenCell cell = terminal.cell(25, col);
        EXPECT_EQ(cell.bold, fg >= 8);
        EXPECT_EQ(cell.reverse, bg != 0);
        EXPECT_EQ(cell.blink, blink);
        EXPECT_EQ(cell.underline, fg == 14 && bg != 0) << "the highlight yellow, reversed";
    };
    for (int fg = 0; fg < 16; ++fg) expect_cell(1 + fg, fg, 7 - (fg & 7), false);
    for (int bg = 0; bg < 8; ++bg) expect_cell(17 + bg, 15, bg, false);
    expect_cell(25, 14, 1, true);
}

// A typed key that changes one cell sends little more than the escape sequences that
// cell needs; a key that changes nothing sends nothing.
TEST(ScreenUpdateTest, OneChangedCellCostsAboutItsEscapeSequences) {
    RunFolder folder;
    Options options;
    options.args = {"--one-cell"};
    Terminal terminal(key_probe_path(), folder.path(), options);
    ASSERT_TRUE(terminal.wait_until([&] { return terminal.cell(25, 80).bg == palette(1); }));
    ASSERT_TRUE(terminal.wait_quiet(50ms));
    for (const char* key : {"a", "ä", "Z"}) {
        SCOPED_TRACE(key);
        std::vector<ScreenCell> before = terminal.snapshot();
        size_t start = terminal.output().size();
        terminal.send(key);
        ASSERT_TRUE(terminal.wait_for_text(12, 40, key));
        ASSERT_TRUE(terminal.wait_quiet(50ms));
        std::string sent = terminal.output().substr(start);
        size_t model = model_update_bytes(before, terminal.snapshot(), terminal.cols());
        EXPECT_GT(model, 0u);
        EXPECT_LE(sent.size(), 2 * model) << hex(sent);
    }
    size_t start = terminal.output().size();
    terminal.send("Z");
    ASSERT_TRUE(terminal.wait_input_read());
    ASSERT_TRUE(terminal.wait_quiet(50ms));
    EXPECT_EQ(terminal.output().size(), start) << hex(terminal.output().substr(start));
}

}  // namespace
