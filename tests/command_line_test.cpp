// The command line in-process: which action each argument list asks for, --init in
// folders that already hold something, and the hint after a missing data file.
#include "command_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <vector>

#include "test_support.h"

namespace {

struct ParseCase {
    const char* name;
    std::vector<const char*> args;  // without the program name
    Action action;
    const char* error;  // for Action::usage
};

class ParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTest, GivesTheActionOrNamesTheBadArgument) {
    std::vector<const char*> argv{"satzwandlerei"};
    argv.insert(argv.end(), GetParam().args.begin(), GetParam().args.end());
    CommandLine command = parse_command_line(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(command.action, GetParam().action);
    EXPECT_EQ(command.error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, ParseTest,
    ::testing::Values(
        ParseCase{"Nothing", {}, Action::run, ""}, ParseCase{"Help", {"--help"}, Action::help, ""},
        ParseCase{"ShortHelp", {"-h"}, Action::help, ""},
        ParseCase{"Version", {"--version"}, Action::version, ""},
        ParseCase{"Init", {"--init"}, Action::init, ""},
        ParseCase{"InitTwice", {"--init", "--init"}, Action::init, ""},
        // Help before version before init, in whichever order they come.
        ParseCase{"InitThenHelp", {"--init", "--help"}, Action::help, ""},
        ParseCase{"VersionThenInit", {"--version", "--init"}, Action::version, ""},
        ParseCase{"VersionThenShortHelp", {"--version", "-h"}, Action::help, ""},
        // "--" ends the options; nothing may follow it.
        ParseCase{"EndOfOptions", {"--"}, Action::run, ""},
        ParseCase{
            "OptionAfterTheEnd", {"--", "--help"}, Action::usage, "unexpected argument '--help'"},
        ParseCase{"UnknownLong", {"--bogus"}, Action::usage, "unknown option '--bogus'"},
        ParseCase{"UnknownShort", {"-x"}, Action::usage, "unknown option '-x'"},
        ParseCase{"WrongCase", {"--HELP"}, Action::usage, "unknown option '--HELP'"},
        ParseCase{"WithAValue", {"--help=yes"}, Action::usage, "unknown option '--help=yes'"},
        ParseCase{"FileName", {"passdef"}, Action::usage, "unexpected argument 'passdef'"},
        ParseCase{"Dash", {"-"}, Action::usage, "unexpected argument '-'"},
        // A bad argument is reported even beside --help, and the first one is named.
        ParseCase{
            "HelpAndExtra", {"--help", "extra"}, Action::usage, "unexpected argument 'extra'"},
        ParseCase{"TwoBad", {"--bogus", "extra"}, Action::usage, "unknown option '--bogus'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PerformTest, AResultThatCannotBeWrittenIsAFileError) {
    std::ostringstream out, err;
    out.setstate(std::ios::badbit);
    EXPECT_EQ(perform({Action::version, {}}, out, err), kExitFileError);
    EXPECT_EQ(err.str(), "satzwandlerei: cannot write the output\n");
}

// What stands at passdef before --init runs; --init must leave it as it is.
struct Occupant {
    const char* name;
    void (*make)(const std::filesystem::path& passdef);
};

class InitKeepsTest : public ::testing::TestWithParam<Occupant> {};

TEST_P(InitKeepsTest, AnythingAtPassdefIsKeptAndTheManualWritten) {
    TempDir dir;
    const std::filesystem::path passdef = dir / "passdef";
    GetParam().make(passdef);
    struct stat before {};
    ASSERT_EQ(lstat(passdef.c_str(), &before), 0);

    std::ostringstream out, err;
    EXPECT_EQ(init_folder(dir.path, out, err), kExitOk);
    EXPECT_EQ(err.str(), "");
    EXPECT_NE(out.str().find("Kept passdef"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("Wrote passmanu.doc"), std::string::npos) << out.str();

    struct stat after {};
    ASSERT_EQ(lstat(passdef.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    if (S_ISREG(after.st_mode)) {
        EXPECT_EQ(read_file(passdef), "0100000\r\n00100010\r\n 4 \r\n");
    }
    // A link to nowhere is not followed: nothing appears where it points.
    EXPECT_FALSE(std::filesystem::exists(dir / "gone"));
    EXPECT_EQ(read_file(dir / "passmanu.doc"), read_file(SATZ_DATA_DIR "/passmanu.doc"));
}

INSTANTIATE_TEST_SUITE_P(
    WhatIsThere, InitKeepsTest,
    ::testing::Values(Occupant{"LearnersSettings",
                               [](const std::filesystem::path& passdef) {
                                   write_file(passdef, "0100000\r\n00100010\r\n 4 \r\n");
                                   struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
                                   utimensat(AT_FDCWD, passdef.c_str(), old, 0);
                               }},
                      Occupant{"LinkToNowhere",
                               [](const std::filesystem::path& passdef) {
                                   std::filesystem::create_symlink("gone", passdef);
                               }},
                      Occupant{"Folder",
                               [](const std::filesystem::path& passdef) {
                                   std::filesystem::create_directory(passdef);
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InitTest, AFolderThatIsNotThereIsAFileErrorAndNothingIsWritten) {
    TempDir dir;
    std::ostringstream out, err;
    EXPECT_EQ(init_folder(dir / "missing", out, err), kExitFileError);
    EXPECT_EQ(err.str(), "satzwandlerei: cannot write passdef: No such file or directory\n");
    EXPECT_EQ(out.str().find("Start the drill"), std::string::npos) << out.str();
}

struct HintCase {
    const char* name;
    const char* message;
    const char* present;  // a file in the folder, or nullptr
    bool hint;
};

class HintTest : public ::testing::TestWithParam<HintCase> {};

TEST_P(HintTest, PointsToInitOnlyForAShippedFileThatIsNotThere) {
    TempDir dir;
    if (GetParam().present) std::filesystem::create_directory(dir / GetParam().present);
    std::string hint = fatal_error_hint(GetParam().message, dir.path);
    if (GetParam().hint)
        EXPECT_EQ(hint,
                  "Run 'satzwandlerei --init' to put the shipped passdef and passmanu.doc here.");
    else
        EXPECT_EQ(hint, "");
}

INSTANTIATE_TEST_SUITE_P(
    Messages, HintTest,
    ::testing::Values(HintCase{"MissingSettings", "File not found: passdef", nullptr, true},
                      HintCase{"MissingManual", "File not found: passmanu.doc", nullptr, true},
                      // Something unreadable stands there: --init would keep it.
                      HintCase{"FolderAtPassdef", "File not found: passdef", "passdef", false},
                      HintCase{"ReadOnlySettings", "Permission denied: passdef", nullptr, false},
                      HintCase{"ShortSettings", "Input past end of file: passdef", nullptr, false},
                      HintCase{"OtherFile", "File not found: passdef.bak", nullptr, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
