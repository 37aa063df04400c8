// The command line in-process: which action each argument list asks for, --init in
// folders that already hold something, and the hint after a missing data file.
#include "command_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "test_support.h"

namespace {

// One row of the parser table. The name becomes the last part of the test's name, so it must be
// unique in the table and hold only letters, digits or underscores.
struct ParseCase {
    const char* name;
    std::vector<const char*> args;  // without the program name
    Action action;
    const char* error;  // for Action::usage
};

class ParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTest, GivesTheActionOrNamesTheBadArgument) {
    // The first slot holds the program name, as in main, so {"--check", "a.txt", "--template"} is
    // passed with a count of 4. No null pointer closes this array, so the parser has to stop at
    // the count.
    std::vector<const char*> argv{"satzwandlerei"};
    argv.insert(argv.end(), GetParam().args.begin(), GetParam().args.end());
    CommandLine command = parse_command_line(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(command.action, GetParam().action);
    // Compared for the good rows too: a parse that succeeds must leave the error text empty.
    EXPECT_EQ(command.error, GetParam().error);
}

// Beyond the order noted in the rows below, --init wins over --template and --template wins over
// --check, although the winner stands last in those rows. Options are therefore weighed after the
// whole list is read, not acted on one by one. Repeating --init is no error.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ParseTest,
    ::testing::Values(
        ParseCase{"Nothing", {}, Action::run, ""}, ParseCase{"Help", {"--help"}, Action::help, ""},
        ParseCase{"ShortHelp", {"-h"}, Action::help, ""},
        ParseCase{"Version", {"--version"}, Action::version, ""},
        ParseCase{"Init", {"--init"}, Action::init, ""},
        ParseCase{"InitTwice", {"--init", "--init"}, Action::init, ""},
        ParseCase{"Template", {"--template"}, Action::print_template, ""},
        ParseCase{"InitThenTemplate", {"--template", "--init"}, Action::init, ""},
        ParseCase{
            "TemplateThenCheck", {"--check", "a.txt", "--template"}, Action::print_template, ""},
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

// --review asks for a review session of the built-in items or of a teacher's file.
TEST(ParseReview, CombinesWithItemsInEitherOrder) {
    struct Case {
        std::vector<const char*> args;
        const char* items_file;
        bool review;
    };
    // Review is a flag beside the action, not an action of its own, so each row expects
    // Action::run. The last row makes sure that --items alone does not switch review on, and the
    // first that the items file stays empty when none is named.
    const Case cases[] = {
        {{"--review"}, "", true},
        {{"--items", "k.txt", "--review"}, "k.txt", true},
        {{"--review", "--items", "k.txt"}, "k.txt", true},
        {{"--items", "k.txt"}, "k.txt", false},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv{"satzwandlerei"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const CommandLine command = parse_command_line(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(command.action, Action::run);
        EXPECT_EQ(command.items_file, c.items_file);
        EXPECT_EQ(command.review, c.review);
    }
}

TEST(PerformTest, AResultThatCannotBeWrittenIsAFileError) {
    // The callback refuses every piece of text by returning false, so the first write of the
    // version already fails.
    TextOut out{[](std::string_view) { return false; }, false};
    std::string err_text;
    // Errors go to a separate sink that still works; otherwise the complaint about the failed
    // output could not be checked.
    TextOut err = text_into(err_text);
    EXPECT_EQ(perform({Action::version, {}, {}}, out, err), kExitFileError);
    EXPECT_EQ(err_text, "satzwandlerei: cannot write the output\n");
}

// What stands at passdef before --init runs; --init must leave it as it is, and say when
// the drill could not use it.
struct Occupant {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything. It gets the
    // full path of passdef inside a fresh folder.
    void (*make)(const std::filesystem::path& passdef);
    // It also decides the rest of the outcome: "" means exit status kExitOk and an invitation to
    // start the drill, anything else kExitFileError and no invitation.
    const char* trouble;  // what --init says on its error stream, "" for nothing
};

class InitKeepsTest : public ::testing::TestWithParam<Occupant> {};

// Puts the occupant in place, records what lstat and the bytes say about it, runs init_folder, and
// then compares the same facts again. The manual must be written in every case, even when the
// status reports trouble with passdef.
TEST_P(InitKeepsTest, AnythingAtPassdefIsKeptAndTheManualWritten) {
    TempDir dir;
    const std::filesystem::path passdef = dir / "passdef";
    GetParam().make(passdef);
    struct stat before {};
    // lstat looks at the entry itself. stat would follow the link to nowhere, fail, and end that
    // case before --init ran.
    ASSERT_EQ(lstat(passdef.c_str(), &before), 0);
    // Only a regular file is read. Opening the fifo for reading would block, because nothing
    // writes to it, and a folder or a dangling link has no bytes to give.
    const std::string bytes = S_ISREG(before.st_mode) ? read_file(passdef) : "";

    std::string out_text, err_text;
    TextOut out = text_into(out_text), err = text_into(err_text);
    const int status = init_folder(dir.path, out, err);
    EXPECT_EQ(err_text, GetParam().trouble);
    // The first character of trouble serves as the test: it is the terminating zero when no
    // message is expected.
    EXPECT_EQ(status, *GetParam().trouble ? kExitFileError : kExitOk);
    EXPECT_NE(out_text.find("Kept passdef"), std::string::npos) << out_text;
    EXPECT_NE(out_text.find("Wrote passmanu.doc"), std::string::npos) << out_text;
    // Both sides are true or false, so this checks two things at once: the invitation is missing
    // when there is trouble and present when there is none.
    EXPECT_EQ(out_text.find("Start the drill") == std::string::npos, *GetParam().trouble != 0)
        << out_text;

    struct stat after {};
    ASSERT_EQ(lstat(passdef.c_str(), &after), 0);
    // Equal bytes are not enough. A new inode would reveal a file that was deleted and made again
    // or renamed into place, and a new modification time one that was rewritten with the same
    // content.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    if (S_ISREG(after.st_mode)) {
        EXPECT_EQ(read_file(passdef), bytes);
    }
    // A link to nowhere is not followed: nothing appears where it points.
    EXPECT_FALSE(std::filesystem::exists(dir / "gone"));
    // The written manual must match the shipped one byte for byte. SATZ_DATA_DIR is a string
    // literal that the compiler joins to the file name.
    EXPECT_EQ(read_file(dir / "passmanu.doc"), read_file(SATZ_DATA_DIR "/passmanu.doc"));
}

// The advice in the expected messages follows the kind of occupant. A link to nowhere is to be
// removed, a folder or fifo moved away, and a regular file with unusable content may also be
// mended.
INSTANTIATE_TEST_SUITE_P(
    WhatIsThere, InitKeepsTest,
    ::testing::Values(
        Occupant{"LearnersSettings",
                 [](const std::filesystem::path& passdef) {
                     write_file(passdef, "0100000\r\n00100010\r\n 4 \r\n");
                     // The access time and then the modification time, both set far in the past. A
                     // rewrite by --init would then change the time even on a file system with
                     // coarse time stamps; with a time of just now it might go unnoticed.
                     struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
                     utimensat(AT_FDCWD, passdef.c_str(), old, 0);
                 },
                 ""},
        Occupant{"LinkToNowhere",
                 [](const std::filesystem::path& passdef) {
                     // The target is relative, so it is resolved in the folder that holds the
                     // link. That is why the test looks for dir / "gone" afterwards.
                     std::filesystem::create_symlink("gone", passdef);
                 },
                 "satzwandlerei: the passdef kept here cannot be used (File not found: passdef).\n"
                 "The link passdef leads nowhere: remove it, then run 'satzwandlerei --init'.\n"},
        Occupant{"Folder",
                 [](const std::filesystem::path& passdef) {
                     std::filesystem::create_directory(passdef);
                 },
                 "satzwandlerei: the passdef kept here cannot be used (passdef is a folder, "
                 "not a file).\n"
                 "Move passdef away, then run 'satzwandlerei --init' for a fresh one.\n"},
        Occupant{"Fifo",
                 [](const std::filesystem::path& passdef) { mkfifo(passdef.c_str(), 0644); },
                 "satzwandlerei: the passdef kept here cannot be used (passdef is not a regular "
                 "file).\n"
                 "Move passdef away, then run 'satzwandlerei --init' for a fresh one.\n"},
        Occupant{"NotSettings",
                 [](const std::filesystem::path& passdef) {
                     // Readable text in the wrong form, as opposed to the empty file below, which
                     // ends before a first line can be read. The two give different reasons but
                     // the same advice.
                     write_file(passdef, "# notes\nbuy milk\n");
                 },
                 "satzwandlerei: the passdef kept here cannot be used (Not a settings file: "
                 "passdef).\n"
                 "Mend passdef or move it away, then run 'satzwandlerei --init' for a fresh "
                 "one.\n"},
        Occupant{"Empty", [](const std::filesystem::path& passdef) { write_file(passdef, ""); },
                 "satzwandlerei: the passdef kept here cannot be used (Input past end of file: "
                 "passdef).\n"
                 "Mend passdef or move it away, then run 'satzwandlerei --init' for a fresh "
                 "one.\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the parent exists here. The error text is compared whole, so the run must complain about
// passdef alone and not add a second message for the manual.
TEST(InitTest, AFolderThatIsNotThereIsAFileErrorAndNothingIsWritten) {
    TempDir dir;
    std::string out_text, err_text;
    TextOut out = text_into(out_text), err = text_into(err_text);
    EXPECT_EQ(init_folder(dir / "missing", out, err), kExitFileError);
    EXPECT_EQ(err_text, "satzwandlerei: cannot write passdef: No such file or directory\n");
    EXPECT_EQ(out_text.find("Start the drill"), std::string::npos) << out_text;
}

// One row of the hint table. The fault is handed over directly and not found by reading the file,
// so what make puts on the disk need not show that fault; it is there for the hint to look at.
struct HintCase {
    const char* name;
    FileFault fault;                                  // what the fatal error says is wrong
    const char* file;                                 // with which file
    void (*make)(const std::filesystem::path& file);  // puts something there, or nullptr
    const char* hint;
};

class HintTest : public ::testing::TestWithParam<HintCase> {};

// The hint is judged as the learner would meet it: an unreadable file only binds an
// ordinary user, so the hint is asked for as one.
TEST_P(HintTest, SaysHowInitHelpsWhereItWould) {
    TempDir dir;
    const std::string name = GetParam().file;
    const FatalError error(GetParam().fault, name);
    // With no make function the path stays empty, which is the state of a file that is really
    // missing.
    if (GetParam().make) GetParam().make(dir / name);
    // Only root has to prepare the folder: it is opened for others to enter and read, and its
    // entry is handed to the ordinary user, so that the owner bits of modes such as 0200 and 0444
    // apply to that user.
    if (geteuid() == 0) {
        ASSERT_EQ(chmod(dir.path.c_str(), 0755), 0);
        std::error_code ec;
        // symlink_status does not follow links, so a link to nowhere still counts as present and
        // gets its new owner. The error code keeps a missing entry from throwing.
        if (std::filesystem::exists(std::filesystem::symlink_status(dir / name, ec))) {
            // lchown changes the link itself. chown would follow it, which fails for the link to
            // nowhere and would change the owner of the device for the link to /dev/zero.
            ASSERT_EQ(lchown((dir / name).c_str(), kOrdinaryUser, kOrdinaryUser), 0);
        }
    }
    // The brackets make an empty hint visible: it comes back as "[]", which cannot be confused
    // with an empty string returned for some other reason.
    EXPECT_EQ(as_ordinary_user([&] { return "[" + fatal_error_hint(error, dir.path) + "]"; }),
              "[" + std::string(GetParam().hint) + "]");
}

// Three CRLF lines in the same form as the settings that --init accepts above. The rows for bad
// content use it too, since there the fault comes from the row and not from the file.
void settings_file(const std::filesystem::path& file) {
    write_file(file, "1100000\r\n11111010\r\n 1 \r\n");
}

// The name of the file matters as much as the fault: a missing passdef.bak gets no hint, because
// --init would not supply it.
INSTANTIATE_TEST_SUITE_P(
    Messages, HintTest,
    ::testing::Values(
        HintCase{"MissingSettings", FileFault::not_found, "passdef", nullptr,
                 "Run 'satzwandlerei --init' to put the shipped passdef and passmanu.doc here."},
        HintCase{"MissingManual", FileFault::not_found, "passmanu.doc", nullptr,
                 "Run 'satzwandlerei --init' to put the shipped passdef and passmanu.doc here."},
        HintCase{"LinkToNowhere", FileFault::not_found, "passdef",
                 [](const std::filesystem::path& file) {
                     // The fault is the same as for missing settings, so only the link on the disk
                     // can tell the two apart. Plain advice to run --init would not help here, as
                     // --init keeps the link.
                     std::filesystem::create_symlink("gone", file);
                 },
                 "The link passdef leads nowhere: remove it, then run 'satzwandlerei --init'."},
        HintCase{"FolderAtPassdef", FileFault::folder, "passdef",
                 [](const std::filesystem::path& file) { std::filesystem::create_directory(file); },
                 "Move passdef away, then run 'satzwandlerei --init' for a fresh one."},
        HintCase{"DeviceAtPassdef", FileFault::not_regular, "passdef",
                 [](const std::filesystem::path& file) {
                     // This link does lead somewhere, so the advice must be to move it away and
                     // not the one for a link to nowhere.
                     std::filesystem::create_symlink("/dev/zero", file);
                 },
                 "Move passdef away, then run 'satzwandlerei --init' for a fresh one."},
        HintCase{"NotSettings", FileFault::not_settings, "passdef", settings_file,
                 "Mend passdef or move it away, then run 'satzwandlerei --init' for a fresh one."},
        HintCase{"ShortSettings", FileFault::cut_short, "passdef", settings_file,
                 "Mend passdef or move it away, then run 'satzwandlerei --init' for a fresh one."},
        HintCase{"UnreadableSettings", FileFault::permission_denied, "passdef",
                 [](const std::filesystem::path& file) {
                     settings_file(file);
                     // Owner may write but not read. The mode is set last, after the content has
                     // been written.
                     chmod(file.c_str(), 0200);
                 },
                 "Let this user read passdef, or move it away and run 'satzwandlerei --init'."},
        // A file this user may read but not write: --init would keep it as it is.
        HintCase{"WriteProtectedSettings", FileFault::permission_denied, "passdef",
                 [](const std::filesystem::path& file) {
                     settings_file(file);
                     // Everyone may read and nobody may write, so the hint about letting the user
                     // read the file would be wrong and none is expected.
                     chmod(file.c_str(), 0444);
                 },
                 ""},
        HintCase{"OtherFile", FileFault::not_found, "passdef.bak", nullptr, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
