// The built program as a command-line tool: options answered without a terminal, on the
// right stream and with the right status; --init in real folders; the hint after a
// missing passdef; the manual page as groff and man render it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "captured_run.h"
#include "pty_terminal.h"

using namespace e2e;

namespace {

// Runs the built program the way a user or a script would and checks what it prints, its exit
// status and what it leaves in the folder. Option and --init tests go through run_captured in an
// empty folder without a terminal, while tests of a missing or unusable passdef start the drill in
// a Terminal and look at the output after the screen is restored. The manual page is rendered by
// outside tools, and its tests are skipped where those are absent. Files are compared as raw
// bytes, so that line ends and blanks count too.
std::string file_bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool contains(const std::string& haystack, std::string_view needle) {
    return haystack.find(needle) != std::string::npos;
}

// Counts the names directly in the folder; the iterator leaves out "." and ".." and does not go
// into subfolders. An empty folder gives 0, which the tests use to show that nothing was written.
int entries(const std::filesystem::path& dir) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        (void)entry;
        ++count;
    }
    return count;
}

// An empty folder to run the program in, removed at the end.
class CommandLineTest : public ::testing::Test {
  protected:
    CommandLineTest() {
        // mkdtemp replaces the six X in place, so it needs the string's own writable buffer. `dir`
        // is set only on success and stays empty otherwise.
        std::string pattern = (std::filesystem::temp_directory_path() / "satz-cli-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) dir = pattern;
    }
    ~CommandLineTest() override {
        std::error_code ec;
        // A test may have made the folder read-only, and its files could then not be removed, so
        // the owner's rights come back first. The error code versions keep the destructor from
        // throwing.
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(dir, ec);
    }
    Captured run(const std::vector<std::string>& args, const RunSetup& setup = {}) {
        return run_captured(program_path(), args, dir, setup);
    }
    std::filesystem::path dir;
};

// `out` is compared as a beginning and `err` as a whole, so a long answer needs only its first
// words here while a stray warning still fails the case.
struct OptionCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* out;  // the start of standard output
    const char* err;  // all of standard error
};

class OptionTest : public CommandLineTest, public ::testing::WithParamInterface<OptionCase> {};

// With no terminal at all, each of these answers and ends; it writes no file and sends
// nothing meant for a terminal.
TEST_P(OptionTest, AnswersOnItsStreamAndEnds) {
    // `this->` is needed: the new variable `run` already hides the method of that name in its own
    // initializer.
    Captured run = this->run(GetParam().args);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, GetParam().status);
    // Cuts the output to the length of the expected start. Output shorter than that is left as it
    // is, and the comparison fails without reading out of range.
    EXPECT_EQ(run.out.substr(0, std::string_view(GetParam().out).size()), GetParam().out)
        << run.out;
    EXPECT_EQ(run.err, GetParam().err);
    // The escape character begins terminal control sequences, so finding none on either stream
    // shows that the screen was left alone.
    EXPECT_FALSE(contains(run.out + run.err, "\x1b"));
    EXPECT_EQ(entries(dir), 0);
}

// The function at the end turns each case's name into part of the test name. GoogleTest wants
// these unique and without blanks or dashes, hence "ShortHelp" and not "-h".
INSTANTIATE_TEST_SUITE_P(
    Options, OptionTest,
    ::testing::Values(
        OptionCase{"Help", {"--help"}, 0, "Usage: satzwandlerei [--items FILE] [--review]\n", ""},
        OptionCase{"ShortHelp", {"-h"}, 0, "Usage: satzwandlerei", ""},
        OptionCase{"Version", {"--version"}, 0, "satzwandlerei " SATZ_VERSION "\n", ""},
        OptionCase{"Template",
                   {"--template"},
                   0,
                   "# Your own exercise items for satzwandlerei, to copy and fill in.\n",
                   ""},
        // No record yet: said with how one starts, and nothing is written.
        OptionCase{"HistoryWithoutARecord",
                   {"--history"},
                   0,
                   "No record yet: passlog\nA record starts with a finished session",
                   ""},
        OptionCase{"UnknownOption",
                   {"--bogus"},
                   2,
                   "",
                   "satzwandlerei: unknown option '--bogus'\n"
                   "Try 'satzwandlerei --help' for more information.\n"},
        OptionCase{"ExtraArgument",
                   {"lesson2"},
                   2,
                   "",
                   "satzwandlerei: unexpected argument 'lesson2'\n"
                   "Try 'satzwandlerei --help' for more information.\n"},
        OptionCase{"InitWithAnExtraArgument",
                   {"--init", "here"},
                   2,
                   "",
                   "satzwandlerei: unexpected argument 'here'\n"
                   "Try 'satzwandlerei --help' for more information.\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The usage fits a terminal's 80 columns and tells what a newcomer needs: the options,
// the two files and where the keys are explained.
TEST_F(CommandLineTest, HelpFitsTheTerminalAndNamesWhatANewcomerNeeds) {
    Captured run = this->run({"--help"});
    std::istringstream lines(run.out);
    int count = 0;
    // size() counts bytes, so a character outside ASCII would weigh more than the one column it
    // takes.
    for (std::string line; std::getline(lines, line); ++count) EXPECT_LE(line.size(), 80u) << line;
    EXPECT_LE(count, 24) << "more than a screen";
    for (const char* needed : {"--init", "--template", "--help", "--version", "passdef",
                               "passmanu.doc", "man 6 satzwandlerei"})
        EXPECT_TRUE(contains(run.out, needed)) << needed;
}

TEST_F(CommandLineTest, InitWritesTheShippedFilesIntoAnEmptyFolder) {
    Captured run = this->run({"--init"});
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "Wrote passdef, the settings.\n"
              "Wrote passmanu.doc, the manual.\n"
              "Start the drill here with: satzwandlerei\n");
    EXPECT_EQ(file_bytes(dir / "passdef"), file_bytes(SATZ_DATA_DIR "/passdef"));
    EXPECT_EQ(file_bytes(dir / "passmanu.doc"), file_bytes(SATZ_DATA_DIR "/passmanu.doc"));
    // Exactly the two files: a leftover temporary or backup file would fail here.
    EXPECT_EQ(entries(dir), 2);
}

TEST_F(CommandLineTest, InitKeepsALearnersSettingsByteForByteAndUntouched) {
    const std::filesystem::path passdef = dir / "passdef";
    // Carriage returns and the blanks around 16 are there on purpose: reading the settings and
    // writing them out again in a tidy form would change these bytes.
    const std::string learners = "1111111\r\n11111011\r\n 16 \r\n";
    // The unnamed stream closes at the end of the statement, so the bytes are on disk before the
    // time stamp is set; a later write would move it again.
    std::ofstream(passdef, std::ios::binary) << learners;
    // The first entry is the access time, the second the modification time. A fixed moment long
    // past makes a rewrite visible even if it puts back identical bytes.
    struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, passdef.c_str(), old, 0), 0);

    Captured run = this->run({"--init"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(contains(run.out, "Kept passdef")) << run.out;
    EXPECT_TRUE(contains(run.out, "Wrote passmanu.doc")) << run.out;
    EXPECT_EQ(file_bytes(passdef), learners);
    struct stat after {};
    ASSERT_EQ(stat(passdef.c_str(), &after), 0);
    EXPECT_EQ(after.st_mtim.tv_sec, 1000000000);
    EXPECT_EQ(after.st_mtim.tv_nsec, 0);
    EXPECT_EQ(file_bytes(dir / "passmanu.doc"), file_bytes(SATZ_DATA_DIR "/passmanu.doc"));
}

TEST_F(CommandLineTest, InitInAFolderThatCannotBeWrittenSaysSoAndEndsWithStatusOne) {
    // Root normally writes to folders marked read-only, so the test means something only where
    // those powers can be given up.
    if (!can_bind_file_permissions())
        GTEST_SKIP() << "this process cannot run a program that file permissions bind";
    // Read and search rights remain, so the program can enter the folder and entries() can still
    // list it afterwards.
    ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
    // The empty braces leave the environment as it is; `true` sets file_permissions_bind.
    Captured run = this->run({"--init"}, {{}, true});
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "satzwandlerei: cannot write passdef: Permission denied\n");
    EXPECT_FALSE(contains(run.out, "Wrote")) << run.out;
    EXPECT_EQ(entries(dir), 0);
}

// Without passdef, the message comes after the terminal is given back, and the line
// after it tells how to set up the folder.
TEST(MissingSettingsTest, TheMessageIsFollowedByTheInitHint) {
    RunFolder folder;
    // The rest of the folder stays in place, so the missing passdef is what the drill stumbles
    // over.
    std::filesystem::remove(folder.path() / "passdef");
    Terminal term(program_path(), folder.path());
    auto status = term.wait_exit();
    // A run that did not end gives no status, so the test stops here before `status` is
    // dereferenced, and shows the screen as it stood.
    ASSERT_TRUE(status) << term.screen_text();
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 1);
    const std::string& out = term.output();
    // This sequence leaves the alternate screen. Searching from the back finds the last one, so
    // what follows is what the user still sees after the program has ended.
    size_t restored = out.rfind("\x1b[?1049l");
    ASSERT_NE(restored, std::string::npos);
    EXPECT_TRUE(contains(out.substr(restored),
                         "File not found: passdef\r\n"
                         "Run 'satzwandlerei --init' to put the shipped passdef and "
                         "passmanu.doc here.\r\n"))
        << out.substr(restored);
}

// What stands at passdef when the drill starts, and what the drill says about it.
struct RefusedCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture; what they need comes
    // in through `folder`.
    void (*make)(const std::filesystem::path& folder);  // puts it at folder/passdef
    const char* lines;                                  // what follows the restored terminal
};

class RefusedSettingsTest : public ::testing::TestWithParam<RefusedCase> {};

// A passdef the drill cannot use ends it at start with status 1: the terminal is given
// back, then the message and how to mend it; the file (and where a link leads) keeps
// every byte.
TEST_P(RefusedSettingsTest, EndsAtStartWithTheMessageAndAHintAndTouchesNothing) {
    RunFolder folder;
    std::filesystem::remove(folder.path() / "passdef");
    const std::string profile = "# ~/.profile\nexport PATH=$HOME/bin:$PATH\numask 022\n";
    // Written in each case, also where no link leads to it, so the same check at the end fits the
    // whole table.
    std::ofstream(folder.path() / "profile", std::ios::binary) << profile;
    GetParam().make(folder.path());
    // Reads through a link. For the link that leads nowhere the file cannot be opened and this is
    // an empty string; had the drill created the target with content, the comparison at the end
    // would differ.
    const std::string before = file_bytes(folder.path() / "passdef");

    Terminal term(program_path(), folder.path());
    auto status = term.wait_exit();
    ASSERT_TRUE(status) << term.screen_text();
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 1);
    const std::string& out = term.output();
    size_t restored = out.rfind("\x1b[?1049l");
    ASSERT_NE(restored, std::string::npos);
    // ends_with also demands that nothing comes after the hint.
    EXPECT_TRUE(out.substr(restored).ends_with(GetParam().lines)) << out.substr(restored);
    EXPECT_EQ(file_bytes(folder.path() / "passdef"), before);
    EXPECT_EQ(file_bytes(folder.path() / "profile"), profile);
}

INSTANTIATE_TEST_SUITE_P(
    WhatIsThere, RefusedSettingsTest,
    ::testing::Values(
        RefusedCase{"LinkToAProfile",
                    [](const std::filesystem::path& folder) {
                        // A relative target is resolved from the folder that holds the link, so
                        // this leads to the profile written by the test.
                        std::filesystem::create_symlink("profile", folder / "passdef");
                    },
                    "Not a settings file: passdef\r\n"
                    "Mend passdef or move it away, then run 'satzwandlerei --init' for a fresh "
                    "one.\r\n"},
        RefusedCase{"Bytes",
                    [](const std::filesystem::path& folder) {
                        // The length is given because the bytes include zeros, at which a plain C
                        // string would stop: 1 + 3 + 3 + 3 = 10. The literal is split after \x7f
                        // since E and F are hex digits and would be read as part of the escape.
                        std::ofstream(folder / "passdef", std::ios::binary) << std::string(
                            "\x7f"
                            "ELF\x02\x01\x01\0\0\0",
                            10);
                    },
                    "Not a settings file: passdef\r\n"
                    "Mend passdef or move it away, then run 'satzwandlerei --init' for a fresh "
                    "one.\r\n"},
        RefusedCase{"Empty",
                    [](const std::filesystem::path& folder) {
                        // Opening the stream and letting it close at once leaves a file of length
                        // zero.
                        std::ofstream(folder / "passdef", std::ios::binary);
                    },
                    "Input past end of file: passdef\r\n"
                    "Mend passdef or move it away, then run 'satzwandlerei --init' for a fresh "
                    "one.\r\n"},
        RefusedCase{"Cut",
                    [](const std::filesystem::path& folder) {
                        // The first line is complete; the second breaks off after three digits
                        // without a line end.
                        std::ofstream(folder / "passdef", std::ios::binary) << "1100000\r\n111";
                    },
                    "Input past end of file: passdef\r\n"
                    "Mend passdef or move it away, then run 'satzwandlerei --init' for a fresh "
                    "one.\r\n"},
        RefusedCase{"LinkToNowhere",
                    [](const std::filesystem::path& folder) {
                        std::filesystem::create_symlink("gone", folder / "passdef");
                    },
                    "File not found: passdef\r\n"
                    "The link passdef leads nowhere: remove it, then run 'satzwandlerei "
                    "--init'.\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The manual page as built: groff and man render it without a warning, and it documents
// every option.
class ManPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* tool : {"groff", "man"}) {
            // `command -v` is built into the shell, so it has to run through sh; its status is not
            // 0 when the tool is not found. Skipping in SetUp keeps the test body from running.
            Captured found = run_captured("sh", {"-c", std::string("command -v ") + tool}, ".");
            if (found.status != 0)
                GTEST_SKIP() << tool << " is not installed: tools/ensure-deps.sh test installs "
                             << "groff-base and man-db";
        }
    }
    // Fixes locale, width and pager, so that the rendered text does not depend on the user's
    // settings and man does not stop to wait for a key.
    const RunSetup setup{{"LC_ALL=C.UTF-8", "MANWIDTH=80", "MANPAGER=cat", "PAGER=cat"}, false};
};

TEST_F(ManPageTest, GroffRendersItWithoutWarnings) {
    // -ww turns on all of groff's warnings and -z suppresses the formatted page, so standard error
    // is the result that matters here.
    Captured run =
        run_captured("groff", {"-ww", "-man", "-Tutf8", "-z", SATZ_MAN_PAGE}, ".", setup);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
}

TEST_F(ManPageTest, ManShowsEverySectionAndOptionWithoutWarnings) {
    // -l makes man read the given file rather than search the installed pages, so an older
    // installed copy cannot stand in for it.
    Captured run = run_captured("man", {"--warnings", "-l", SATZ_MAN_PAGE}, ".", setup);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    for (const char* text : {"SATZWANDLEREI(6)", "NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS",
                             "KEYS", "FILES", "EXIT STATUS", "--init", "-h, --help", "--version",
                             "Alt+a", "passdef", "passmanu.doc", "satzwandlerei " SATZ_VERSION})
        EXPECT_TRUE(contains(run.out, text)) << text << "\n" << run.out;
}

}  // namespace
