// --history: the command line that asks for it, the whole text it prints for a record,
// and what it says when there is no record, or none it can read.
#include <gtest/gtest.h>

#include <vector>

#include "command_line.h"
#include "record_fixture.h"
#include "test_support.h"

namespace {

// 2026-12-15T12:00:00Z.
constexpr std::time_t kNow = 1797336000;
// Used to place sessions a whole number of days before kNow, so that their dates and their place
// in the last 30 days can be worked out by hand.
constexpr std::time_t kDay = 24 * 3600;

TEST(HistoryCommandLine, TakesAPathOnlyWhereOneFollows) {
    struct Case {
        std::vector<const char*> args;
        Action action;
        // Expected empty where the action is usage, even after a path was accepted: "--history a
        // b" fails on b and a is not kept. An empty argument is refused as unexpected rather than
        // read as no PATH.
        const char* record_file;
        const char* error;
    };
    const Case cases[] = {
        {{"--history"}, Action::history, "", ""},
        {{"--history", "old/passlog"}, Action::history, "old/passlog", ""},
        {{"--items", "a.txt", "--history"}, Action::history, "", ""},
        {{"--history", "--help"}, Action::help, "", ""},
        {{"--history", "-x"}, Action::usage, "", "unknown option '-x'"},
        {{"--history", "a", "b"}, Action::usage, "", "unexpected argument 'b'"},
        {{"--history", ""}, Action::usage, "", "unexpected argument ''"},
    };
    for (const Case& c : cases) {
        // The parser is given the program name as argv[0], as main would get it, so the arguments
        // under test begin at index 1.
        std::vector<const char*> argv{"satzwandlerei"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const CommandLine command = parse_command_line(static_cast<int>(argv.size()), argv.data());
        SCOPED_TRACE(argv.size() > 1 ? argv[1] : "");
        EXPECT_EQ(command.action, c.action);
        EXPECT_EQ(command.record_file, c.record_file);
        EXPECT_EQ(command.error, c.error);
    }
}

struct Printed {
    int status = 0;
    std::string out, err;
};

// Runs show_history with kNow as the present, which keeps the 30-day window the same on whatever
// day the tests run. The file is what gets opened and the name is what the messages show, so a
// test can pass a long temporary path and still expect a short name.
Printed history_of(const std::filesystem::path& file, const std::string& name) {
    Printed p;
    TextOut out = text_into(p.out), err = text_into(p.err);
    p.status = show_history(file, name, kNow, out, err);
    return p;
}

// A record of three sessions, two of them in the last 30 days, with a damaged line.
std::string three_sessions() {
    // The three stamps carry different UTC offsets, and the table prints the clock time as
    // written: 19:45-05:00 appears as 19:45, though it is 00:45 the next day in UTC. Counted back
    // from kNow the window opens in mid-November, which leaves this October session out.
    const std::string old = "2026-10-01T18:05:00+02:00";
    const std::string first = "2026-12-10T08:15:42+01:00";
    const std::string second = "2026-12-14T19:45:00-05:00";
    // At 23 characters the name is too long for the 14-column items field, so the table keeps its
    // two ends as lektion~he.txt, while the list of missed items prints it whole. The two umlauts
    // take more than one byte each in UTF-8, so padding or cutting by bytes would show.
    const std::string file = "lektion-zwölf-küche.txt";
    using O = QuestionOutcome;
    std::string text = fixture_head();
    text += line_of(SessionFixture{.started = old,
                                   .tenses = "Present, Imperfect, Future, Present Perfect, Past "
                                             "Perfect, Future Perfect, Modal",
                                   .grades = {0, 0, 1, 0}});
    // With 30 wrong keys this item would head the list of missed items if the window were not
    // applied. It would also pull Present and active to passive far below the shares expected.
    text += line_of(QuestionFixture{
        .started = old, .item = 40, .right = 3, .wrong = 30, .outcome = O::wrong_keys});
    text += line_of(SessionFixture{.started = first, .tenses = "Present, Modal"});
    text += line_of(QuestionFixture{.started = first,
                                    .item = 12,
                                    .sentence = "Der Ball wird von Fritz geworfen.",
                                    .right = 14,
                                    .wrong = 2,
                                    .outcome = O::wrong_keys});
    text += line_of(QuestionFixture{
        .started = first, .question = 2, .item = 3, .tense = Tense::modal, .right = 20});
    // The damaged line stands between good ones: reading has to go on past it, or the third
    // session would be lost, and it has to be counted for the last line of the output.
    text += "session\tbroken\n";
    // The totals agree with the two questions that follow: 3 + 1 right keys, 1 wrong, and one
    // perfect item of two, since the shown one does not count as perfect. The missing grades come
    // out as "-".
    text += line_of(SessionFixture{.started = second,
                                   .items = file,
                                   .tenses = "Future",
                                   .direction = Direction::rodizav_to_active,
                                   .right = 4,
                                   .wrong = 1,
                                   .attempted = 2,
                                   .perfect = 1,
                                   .grades = {kNotGraded, kNotGraded, kNotGraded, kNotGraded}});
    text += line_of(QuestionFixture{.started = second,
                                    .items = file,
                                    .item = 7,
                                    .sentence = "Das Essen wird gekocht.",
                                    .tense = Tense::future,
                                    .direction = Direction::rodizav_to_active,
                                    .right = 3,
                                    .wrong = 1,
                                    .outcome = O::shown});
    text += line_of(QuestionFixture{.started = second,
                                    .items = file,
                                    .question = 2,
                                    .item = 8,
                                    .tense = Tense::future,
                                    .direction = Direction::rodizav_to_active,
                                    .right = 1});
    return text;
}

TEST(History, PrintsTheSessionsTheSharesAndTheItemsMissedMost) {
    TempDir dir;
    write_file(dir / "passlog", three_sessions());
    const Printed p = history_of(dir / "passlog", "passlog");
    EXPECT_EQ(p.status, kExitOk);
    EXPECT_EQ(p.err, "");
    // Shares are rounded down: Present has 14 right of 16 keys, 87.5, and prints 87. Active to
    // passive adds Modal's 20 of 20, giving 34 of 36, or 94. A tense without questions in the
    // window prints "-" rather than dividing by zero.
    EXPECT_EQ(p.out,
              "The 3 sessions so far, the newest last:\n"
              "date              items           tenses   attempted  number keys correct final\n"
              "2026-10-01 18:05  built-in        1234567         20  A+     A+   A       A+\n"
              "2026-12-10 08:15  built-in        1-----7         20  A+     A    B       A\n"
              "2026-12-14 19:45  lektion~he.txt  --3----          2  -      -    -       -\n"
              "Tenses by their place in the tense list: 1 Present, 2 Imperfect, 3 Future,\n"
              "4 Present Perfect, 5 Past Perfect, 6 Future Perfect, 7 Modal. Grades of the\n"
              "results box: number attempted, keystroke score, totally correct score, final\n"
              "grade; \"-\" for none.\n"
              "\n"
              "The last 30 days    right keystrokes     perfect items\n"
              "Present              87 % of 16            0 % of 1\n"
              "Imperfect             -                    -\n"
              "Future               80 % of 5            50 % of 2\n"
              "Present Perfect       -                    -\n"
              "Past Perfect          -                    -\n"
              "Future Perfect        -                    -\n"
              "Modal               100 % of 20          100 % of 1\n"
              "\n"
              "active to passive    94 % of 36           50 % of 2\n"
              "passive to active    80 % of 5            50 % of 2\n"
              "\n"
              "The items with the most wrong keys in the last 30 days:\n"
              "wrong keys  item\n"
              "         2  built-in 12: Der Ball wird von Fritz geworfen.\n"
              "         1  lektion-zwölf-küche.txt 7: Das Essen wird gekocht.\n"
              "\n"
              "Lines skipped as unreadable: 1\n");
}

TEST(History, TheLastTwentySessionsOfALongRecord) {
    TempDir dir;
    std::string text = fixture_head();
    // Session i starts 25 - i days before kNow and has i items attempted, so the number identifies
    // the row. The last 20 are i = 5 to 24, from 25 November to 14 December. Setting perfect to 0
    // keeps it from exceeding attempted, which begins at 0.
    for (int i = 0; i < 25; ++i)
        text += line_of(SessionFixture{
            .started = utc_iso(kNow - (25 - i) * kDay), .attempted = i, .perfect = 0});
    write_file(dir / "passlog", text);
    const Printed p = history_of(dir / "passlog", "passlog");
    EXPECT_EQ(p.out.substr(0, p.out.find('\n')), "The last 20 sessions, the newest last:");
    EXPECT_NE(p.out.find("2026-11-25 12:00  built-in        12-----          5  "),
              std::string::npos)
        << p.out;
    // Session i = 4, one day before the oldest row that is still shown.
    EXPECT_EQ(p.out.find("2026-11-24 12:00"), std::string::npos) << "the 21st from the end";
    // The record holds session lines but no question lines, and the list of missed items is built
    // from the latter, so a sentence takes its place.
    EXPECT_NE(p.out.find("No wrong keys in the last 30 days.\n"), std::string::npos);
}

TEST(History, ARecordOfNoSessionYet) {
    TempDir dir;
    // The head alone makes the file a record, so the result is success and not a file error, and
    // the unreadable line is still reported.
    write_file(dir / "passlog", fixture_head() + "damaged\n");
    const Printed p = history_of(dir / "passlog", "passlog");
    EXPECT_EQ(p.status, kExitOk);
    EXPECT_EQ(p.out, "No session in passlog yet.\n\nLines skipped as unreadable: 1\n");
}

// Without a PATH the record is passlog in the folder; a record not there yet is no error.
TEST(History, NoRecordYetSaysHowOneStarts) {
    TempDir dir;
    std::string out_text, err_text;
    TextOut out = text_into(out_text), err = text_into(err_text);
    EXPECT_EQ(perform({Action::history, {}, {}}, out, err, dir.path), kExitOk);
    EXPECT_EQ(err_text, "");
    EXPECT_EQ(out_text,
              "No record yet: passlog\n"
              "A record starts with a finished session: when its results box appears, the\n"
              "session is added to passlog in the folder the drill runs in.\n");

    write_file(dir / "passlog", three_sessions());
    // Both runs write into the same string, so the first message has to go before the start of the
    // text is compared.
    out_text.clear();
    EXPECT_EQ(perform({Action::history, {}, {}}, out, err, dir.path), kExitOk);
    // The first line is 40 characters with its newline. Comparison stops there because perform is
    // given no time, and the tables further down depend on the present day.
    EXPECT_EQ(out_text.substr(0, 40), "The 3 sessions so far, the newest last:\n");
}

TEST(History, AFileThatIsNoRecordIsAFileError) {
    struct Case {
        const char* name;  // as given on the command line
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        // Each receives the full path and creates there what its case needs, a file or a folder.
        void (*make)(const std::filesystem::path& file);
        const char* err;
    };
    const Case cases[] = {
        {"notes.txt", [](const auto& f) { write_file(f, "# notes\n"); },
         "Not a record file: notes.txt\n"},
        {"passdef", [](const auto& f) { write_file(f, "1111111\r\n111110001\r\n 1 \r\n"); },
         "Not a record file: passdef\n"},
        {"old", [](const auto& f) { std::filesystem::create_directory(f); },
         "old is a folder, not a file\n"},
        // A control character of the name is named, never sent to the terminal.
        {"log\x1b]0;x\x07", [](const auto& f) { write_file(f, "x\n"); },
         "Not a record file: logU+001B]0;xU+0007\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        // A new folder for each case, so that nothing made for one is there for the next.
        TempDir dir;
        c.make(dir / c.name);
        const Printed p = history_of(dir / c.name, c.name);
        EXPECT_EQ(p.status, kExitFileError);
        EXPECT_EQ(p.out, "");
        EXPECT_EQ(p.err, c.err);
    }
}

// A PATH is named in the messages as it was given.
TEST(History, APathIsNamedAsGiven) {
    TempDir dir;
    write_file(dir / "log", "# notes\n");
    for (const std::string& name : {(dir / "log").string(), (dir / "gone").string()}) {
        std::string out_text, err_text;
        TextOut out = text_into(out_text), err = text_into(err_text);
        // Decides which of the two outcomes is expected: log exists but is no record, giving a
        // file error on err, while gone does not exist, giving success and a message on out.
        const bool there = std::filesystem::exists(name);
        EXPECT_EQ(perform({Action::history, {}, {}, name}, out, err),
                  there ? kExitFileError : kExitOk);
        // The lengths are those of the two openings, 19 for "Not a record file: " and 15 for "No
        // record yet: ", plus the name. The text after the name is left out of the comparison.
        EXPECT_EQ((there ? err_text : out_text).substr(0, (there ? 19 : 15) + name.size()),
                  (there ? "Not a record file: " : "No record yet: ") + name);
    }
}

}  // namespace
