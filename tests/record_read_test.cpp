// Reading the learner's record: one line read back field by field, damaged lines skipped
// and counted, the whole file streamed, the summary of the last sessions and days, and the
// items a review asks again.
#include "record/record_read.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include "content/content.h"
#include "record_fixture.h"
#include "settings_lines.h"
#include "test_support.h"

namespace {

// 2026-12-15T12:00:00Z, the moment the summaries are made at.
constexpr std::time_t kNow = 1797336000;
// Fixtures are placed by stepping back from kNow in these units, so a session's age stays fixed
// whatever day the tests run on.
constexpr std::time_t kHour = 3600, kDay = 24 * kHour;

// The line `text` read, without its LF.
RecordLine parsed(std::string_view text) {
    // parse_record_line takes a line without its LF, while line_of ends each with one. One LF at
    // most is removed, so a "\r" before it would still reach the parser.
    if (text.ends_with('\n')) text.remove_suffix(1);
    RecordLine line;
    // EXPECT, since an ASSERT macro needs a function that returns void. After a failure the caller
    // still compares the line it gets, so further failures may follow from this one.
    EXPECT_TRUE(parse_record_line(text, line)) << text;
    return line;
}

// The four empty fields after the blanks are question, item, sentence and tense, and the empty one
// after 180 is the outcome: a session line keeps the tabs of columns that belong to questions.
// With them the line has 20 fields, the number the parser insists on.
TEST(RecordLine, ASessionLineReadsBackEveryField) {
    // A line as the file holds it, written out here so that the format itself is pinned.
    const std::string text =
        "session\t2026-12-15T09:30:00+01:00\tküche 2.txt\tPresent, Present Perfect, Modal\t"
        "passive to active\tsubject, object\t\t\t\t\t150\t30\t180\t\t17\t12\t"
        "Sehr gut! (A)\tGut (B)\tBefriedigend (C+)\tno grade";
    // With CRLF the "\r" sticks to the last field, here the final grade, so "no grade\r" has to
    // read the same as "no grade".
    for (const char* ending : {"", "\r"}) {
        const RecordLine line = parsed(text + ending);
        EXPECT_EQ(line.kind, RecordKind::session);
        const SessionEntry& s = line.session;
        EXPECT_EQ(s.started, "2026-12-15T09:30:00+01:00");
        // 09:30 at +01:00 is 08:30 UTC, three and a half hours before kNow: 1797336000 - 12600 =
        // 1797323400.
        EXPECT_EQ(line.started_at, 1797323400);
        EXPECT_EQ(s.items, "küche 2.txt") << "a file's name stays UTF-8";
        // A tense's name may hold a blank itself, so the list is parted at comma and blank
        // together: "Present Perfect" must not come out as Present.
        EXPECT_EQ(s.tenses, only_tenses({Tense::present, Tense::present_perfect, Tense::modal}));
        EXPECT_EQ(s.direction, Direction::rodizav_to_active);
        EXPECT_EQ(s.blanks, only_blanks({BlankKind::subject, BlankKind::object}));
        EXPECT_EQ(s.right_keys, 150);
        // The line's wrong keys, 30, are tied to the other two counts: 150 + 30 = 180. A total
        // that disagrees makes the line damaged.
        EXPECT_EQ(s.total_keys, 180);
        EXPECT_EQ(s.attempted, 17);
        EXPECT_EQ(s.perfect_items, 12);
        // Grades are kept as positions in the scale, best first: A+ is 0, so A, B and C+ are 1, 2
        // and 3. "no grade" has the value kNotGraded after the last of them.
        EXPECT_EQ(s.grades.attempted, 1);
        EXPECT_EQ(s.grades.keystroke, 2);
        EXPECT_EQ(s.grades.totally_correct, 3);
        EXPECT_EQ(s.grades.final_grade, kNotGraded);
    }
}

// A question line leaves empty the session's tenses and blanks and the six columns after the
// outcome. The last field is therefore empty, and with CRLF it holds nothing but "\r", which must
// still count as empty.
TEST(RecordLine, AQuestionLineReadsBackEveryField) {
    const std::string text =
        "question\t2026-12-15T09:30:00-05:30\tbuilt-in\t\tactive to passive\t\t7\t63\t"
        "Er ißt den Apfel.\tFuture Perfect\t12\t3\t15\twrong keys\t\t\t\t\t\t";
    for (const char* ending : {"", "\r"}) {
        const RecordLine line = parsed(text + ending);
        EXPECT_EQ(line.kind, RecordKind::question);
        // A question's start and items are read into the session part of the line. Together they
        // tell which session the question belongs to.
        EXPECT_EQ(line.session.started, "2026-12-15T09:30:00-05:30");
        // A negative offset is added to reach UTC: 09:30 + 5:30 = 15:00, three hours after kNow,
        // 1797336000 + 10800.
        EXPECT_EQ(line.started_at, 1797346800);
        EXPECT_EQ(line.session.items, "built-in");
        const QuestionEntry& q = line.question;
        EXPECT_EQ(q.question, 7);
        EXPECT_EQ(q.item, 63);
        // Items' names stay UTF-8 but sentences are converted, so ß, two bytes in the file, is a
        // single byte here. Comparing with the plain UTF-8 literal would fail.
        EXPECT_EQ(q.sentence, cp437("Er ißt den Apfel.")) << "the sentence becomes CP437";
        EXPECT_EQ(q.tense, Tense::future_perfect);
        EXPECT_EQ(q.direction, Direction::active_to_rodizav);
        EXPECT_EQ(q.right_keys, 12);
        EXPECT_EQ(q.wrong_keys, 3);
        EXPECT_EQ(q.outcome, QuestionOutcome::wrong_keys);
    }
}

// Every name the record gives a tense, a direction, an outcome, a kind of blank and a
// grade is read back as what it names.
TEST(RecordLine, EveryNameReadsBackAsWhatItNames) {
    // The fixtures take their names from the program's own tables, so a name changed there would
    // still pass here. The lines written out by hand in the two tests above are what notices a
    // changed format.
    const std::string started = "2026-12-01T08:00:00+00:00";
    for (Tense t : kTenses) {
        SCOPED_TRACE(tense_info(t).name);
        EXPECT_EQ(parsed(line_of(QuestionFixture{.started = started, .tense = t})).question.tense,
                  t);
        // The same name is tried in both places it can stand: alone in a question's tense column,
        // and as a list of one in a session's tenses.
        const RecordLine s = parsed(
            line_of(SessionFixture{.started = started, .tenses = std::string(tense_info(t).name)}));
        EXPECT_EQ(s.session.tenses, only_tenses({t}));
    }
    // An empty choice is written as the word "none". An empty field is not the same thing: the
    // parser refuses it, as the NoTenses case below shows.
    EXPECT_EQ(parsed(line_of(SessionFixture{.started = started, .tenses = "none"})).session.tenses,
              only_tenses({}));
    for (Direction d : kDirections) {
        EXPECT_EQ(
            parsed(line_of(QuestionFixture{.started = started, .direction = d})).question.direction,
            d);
        EXPECT_EQ(
            parsed(line_of(SessionFixture{.started = started, .direction = d})).session.direction,
            d);
    }
    for (const OutcomeInfo& o : kOutcomes) {
        SCOPED_TRACE(o.name);
        // Only a perfect answer has no wrong key.
        const int wrong = o.outcome == QuestionOutcome::perfect ? 0 : 2;
        // The parser holds outcome and count together: "perfect" with a wrong key is refused, and
        // so is "wrong keys" with none. The count has to follow the outcome for each of these
        // lines to be readable.
        EXPECT_EQ(parsed(line_of(QuestionFixture{
                             .started = started, .wrong = wrong, .outcome = o.outcome}))
                      .question.outcome,
                  o.outcome);
    }
    for (int k = 0; k < kBlankKindCount; ++k) {
        const auto kind = static_cast<BlankKind>(k);
        const RecordLine s = parsed(line_of(
            SessionFixture{.started = started, .blanks = std::string(blank_kind_name(kind))}));
        EXPECT_EQ(s.session.blanks, only_blanks({kind}));
    }
    EXPECT_EQ(parsed(line_of(SessionFixture{.started = started, .blanks = "none"})).session.blanks,
              only_blanks({}));
    // The bound is inclusive so that kNotGraded, the value after the last grade, is tried too. It
    // has to come back from the text "no grade".
    for (int g = 0; g <= kNotGraded; ++g) {
        SCOPED_TRACE(g);
        const SessionGrades grades{g, g, g, g};
        const RecordLine s = parsed(line_of(SessionFixture{.started = started, .grades = grades}));
        EXPECT_EQ(s.session.grades.attempted, g);
        EXPECT_EQ(s.session.grades.keystroke, g);
        EXPECT_EQ(s.session.grades.totally_correct, g);
        EXPECT_EQ(s.session.grades.final_grade, g);
    }
}

// A line that reads, with fields changed so that it cannot be read.
struct DamageCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters and digits.
    const char* name;
    RecordKind kind;  // of the line before it is damaged
    // Each column with its new text. More than one is given where a single change would also break
    // another rule: for "wrong keys" without a wrong key the total has to drop from 11 to 10, or
    // the line would be refused for its sum instead.
    std::vector<std::pair<RecordColumn, const char*>> changes;
};

// Holds no state; it exists to hand each DamageCase to the test.
class DamagedLineTest : public ::testing::TestWithParam<DamageCase> {};

// Starts from a line that reads, changes the case's columns and expects a refusal. Because the
// untouched line is shown to read first, the refusal can be put down to the change.
TEST_P(DamagedLineTest, IsNotRead) {
    const std::string started = "2026-12-01T08:00:00+00:00";
    // A question shown with F10 after one wrong key: right 10, wrong 1, total 11.
    const std::string good =
        GetParam().kind == RecordKind::session
            ? line_of(SessionFixture{.started = started})
            : line_of(QuestionFixture{
                  .started = started, .wrong = 1, .outcome = QuestionOutcome::shown});
    RecordFields fields;
    std::string_view rest(good);
    // Without this the LF would end up in the last field, and joined_line would add a second one.
    rest.remove_suffix(1);
    // Takes the line apart in the columns' order, the reverse of joined_line. At the last column
    // no tab is left: find gives npos, substr then takes all that remains, and the rest is emptied
    // by its size, since npos + 1 would wrap round to 0 and remove nothing.
    for (std::string& f : fields) {
        const size_t tab = rest.find('\t');
        f = rest.substr(0, tab);
        rest.remove_prefix(tab == std::string_view::npos ? rest.size() : tab + 1);
    }
    // joined_line ends its text with LF, so there is always a character to take off, even if each
    // field were empty.
    const auto without_lf = [](std::string line) {
        line.pop_back();
        return line;
    };
    RecordLine line;
    // ASSERT, because a starting line that does not read would make the refusal below meaningless.
    // It also checks that splitting and joining gave back a sound line.
    ASSERT_TRUE(parse_record_line(without_lf(joined_line(fields)), line))
        << "the line before the damage";
    for (const auto& [column, value] : GetParam().changes) field_of(fields, column) = value;
    const std::string damaged = without_lf(joined_line(fields));
    // `line` was filled by the call above and is used again, so the return value is what counts
    // here, not what the line holds.
    EXPECT_FALSE(parse_record_line(damaged, line)) << damaged;
}

constexpr RecordKind kS = RecordKind::session, kQ = RecordKind::question;
using C = RecordColumn;

// The changes are read against the starting lines. A question has 10 right, 1 wrong, 11 in all and
// was shown, so "perfect" alone contradicts its wrong key. A session has 180 + 20 = 200 keys and
// 16 perfect of 20 attempted, so 201 and 21 are each just one too many. February 30 has the right
// form and fails by the calendar, 99999999999 does not fit a 32-bit int, and "Sehr gut (A)" lacks
// the exclamation mark of the grade's text.
INSTANTIATE_TEST_SUITE_P(
    Fields, DamagedLineTest,
    ::testing::Values(
        DamageCase{"UnknownKind", kQ, {{C::kind, "answer"}}},
        DamageCase{"HeaderKind", kQ, {{C::kind, "record"}}},
        DamageCase{"StartWithABlank", kQ, {{C::started, "2026-12-01 08:00:00+00:00"}}},
        DamageCase{"StartWithoutOffset", kQ, {{C::started, "2026-12-01T08:00:00"}}},
        DamageCase{"StartOnFebruary30", kS, {{C::started, "2026-02-30T08:00:00Z"}}},
        DamageCase{"NoStart", kS, {{C::started, ""}}}, DamageCase{"NoItems", kQ, {{C::items, ""}}},
        DamageCase{"QuestionNotANumber", kQ, {{C::question, "x"}}},
        DamageCase{"QuestionZero", kQ, {{C::question, "0"}}},
        DamageCase{"QuestionWithSign", kQ, {{C::question, "+3"}}},
        DamageCase{"QuestionNegative", kQ, {{C::question, "-1"}}},
        DamageCase{"QuestionWithBlank", kQ, {{C::question, " 3"}}},
        DamageCase{"ItemZero", kQ, {{C::item, "0"}}},
        DamageCase{"ItemPastTheLast", kQ, {{C::item, "1000"}}},
        DamageCase{"ItemTooLongANumber", kQ, {{C::item, "99999999999"}}},
        DamageCase{"NoSentence", kQ, {{C::sentence, ""}}},
        DamageCase{"UnknownTense", kQ, {{C::tense, "Pluperfect"}}},
        DamageCase{"TenseInSmallLetters", kQ, {{C::tense, "present"}}},
        DamageCase{"UnknownDirection", kQ, {{C::direction, "active to rodizav"}}},
        DamageCase{"RightKeysNotANumber", kQ, {{C::right_keys, "ten"}}},
        DamageCase{"TotalThatDisagrees", kQ, {{C::total_keys, "99"}}},
        DamageCase{"UnknownOutcome", kQ, {{C::outcome, "skipped"}}},
        DamageCase{"PerfectWithAWrongKey", kQ, {{C::outcome, "perfect"}}},
        DamageCase{"WrongKeysWithoutOne",
                   kQ,
                   {{C::outcome, "wrong keys"}, {C::wrong_keys, "0"}, {C::total_keys, "10"}}},
        DamageCase{"SessionTotalThatDisagrees", kS, {{C::total_keys, "201"}}},
        DamageCase{"TensesWithoutBlank", kS, {{C::tenses, "Present,Imperfect"}}},
        DamageCase{"UnknownTenseInList", kS, {{C::tenses, "Present, Bogus"}}},
        DamageCase{"NoTenses", kS, {{C::tenses, ""}}},
        DamageCase{"UnknownBlank", kS, {{C::blanks, "adverb"}}},
        DamageCase{"AttemptedNotANumber", kS, {{C::attempted, "twenty"}}},
        DamageCase{"MorePerfectThanAttempted", kS, {{C::perfect_items, "21"}}},
        DamageCase{"UnknownGrade", kS, {{C::final_grade, "Sehr gut (A)"}}},
        DamageCase{"EmptyGrade", kS, {{C::keystroke_grade, ""}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecordLine, AWrongNumberOfFieldsIsNotRead) {
    const std::string good = line_of(QuestionFixture{.started = "2026-12-01T08:00:00Z"});
    // Drops the LF. What is left ends in a tab, since the last columns are empty in a question
    // line.
    const std::string line = good.substr(0, good.size() - 1);
    RecordLine read;
    ASSERT_TRUE(parse_record_line(line, read));
    // In order: 19 fields, 21 with the extra one empty, 21 with text in it, a single field, and an
    // empty line. The first two differ from the sound line by one tab at its end and lose or add
    // no text, so the number of fields is all that gives them away.
    for (const std::string& damaged : {line.substr(0, line.rfind('\t')), line + "\t",
                                       line + "\textra", std::string("question"), std::string()})
        EXPECT_FALSE(parse_record_line(damaged, read)) << damaged;
}

TEST(IsoTime, ReadsTheRecordsFormWithItsOffset) {
    struct Case {
        const char* text;
        // No value means the text cannot be read. A plain time_t could not say so with -1, which
        // is a real moment, the last second of 1969.
        std::optional<std::time_t> at;
    };
    // The readable rows pin the arithmetic. Both 09:30 rows with an offset differ by 6:30 hours,
    // 23400 seconds. A fraction is dropped, so .250 gives the same second as none, but a point
    // without digits is refused. February 29 exists in 2024 and not in 2025, and March 1, 2000
    // comes out right only if 2000 is taken as a leap year: 10957 days to January 1, then 31 + 29,
    // makes 11017 days of 86400 seconds.
    const Case cases[] = {
        {"1970-01-01T00:00:00Z", 0},
        {"1969-12-31T23:59:59+00:00", -1},
        {"2026-12-15T09:30:00+01:00", 1797323400},
        {"2026-12-15T09:30:00-05:30", 1797346800},
        {"2026-12-15T09:30:00.250+01:00", 1797323400},  // a session's start, to the ms
        {"2026-12-15T09:30:00.+01:00", std::nullopt},
        {"2024-02-29T12:00:00+00:00", 1709208000},
        {"2000-03-01T00:00:00Z", 951868800},
        {"2025-02-29T12:00:00+00:00", std::nullopt},  // no leap year
        {"2026-13-01T00:00:00Z", std::nullopt},
        {"2026-12-15T24:00:00Z", std::nullopt},
        {"2026-12-15T09:60:00Z", std::nullopt},
        {"2026-12-15T09:30+01:00", std::nullopt},
        {"2026-12-15T09:30:00", std::nullopt},
        {"2026-12-15T09:30:00+0100", std::nullopt},
        {"2026-12-15T09:30:00+01:00x", std::nullopt},
        {"2026-12-15T09:30:00*01:00", std::nullopt},
        {"2026-1a-15T09:30:00Z", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_iso_time(c.text), c.at) << c.text;
}

TEST(GradeLetter, IsTheLetterOfTheResultsBoxText) {
    // In the order of the grades' values, best first, with "-" standing for kNotGraded. A grade
    // added in the middle shifts the letters after it.
    const char* letters[] = {"A+", "A", "B", "C+", "C-", "D-", "F", "-"};
    for (int g = 0; g <= kNotGraded; ++g) EXPECT_EQ(grade_letter(g), letters[g]) << g;
}

// What stands at the record's place, and how reading it goes.
struct FileCase {
    const char* name;
    // Puts something at the path, which does not exist before the call. Null leaves the place
    // empty. A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*make)(const std::filesystem::path& file);
    // The errno value the read is to report, or 0 if the file could be opened and read. A file
    // with the wrong first line is no error in this sense; that is what not_record tells.
    int error;
    bool not_record;
    const char* trouble;  // record_trouble's message
};

class RecordFileTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(RecordFileTest, OnlyARegularFileThatStartsAsARecordIsRead) {
    TempDir dir;
    const std::filesystem::path file = dir / "passlog";
    // The null check is for the case Nothing, where the path must stay unused.
    if (GetParam().make) GetParam().make(file);
    // No case holds a session or question line, so the callback must never run. Text that is no
    // record must not be counted as damaged lines either, hence the 0 for skipped as well.
    int lines = 0;
    const RecordRead read = read_record(file, [&](const RecordLine&) { ++lines; });
    EXPECT_EQ(read.error, GetParam().error);
    EXPECT_EQ(read.not_record, GetParam().not_record);
    EXPECT_EQ(record_trouble(read, "passlog"), GetParam().trouble);
    // Being read and having trouble to report are separate questions: with ENOENT the message is
    // empty, since a record not yet begun is nothing to complain of, and still nothing was read.
    EXPECT_EQ(record_was_read(read), GetParam().error == 0 && !GetParam().not_record);
    EXPECT_EQ(lines, 0);
    EXPECT_EQ(read.skipped, 0);
}

// An empty file and one holding a lone line break are told apart: the first has yet to begin, the
// second has a first line, and it is the wrong one. Links are followed, so a link to /dev/zero is
// judged as the device, which would never come to an end, and a link to nowhere is the same as no
// file. Opening a pipe the ordinary way would wait for a writer and hang the test.
INSTANTIATE_TEST_SUITE_P(
    WhatIsThere, RecordFileTest,
    ::testing::Values(
        FileCase{"Nothing", nullptr, ENOENT, false, ""},
        FileCase{"HeadOnly", [](const auto& f) { write_file(f, fixture_head()); }, 0, false, ""},
        FileCase{"FormatLineWithCrLf",
                 [](const auto& f) { write_file(f, std::string(kRecordFormatLine) + "\r\n"); }, 0,
                 false, ""},
        FileCase{"FormatLineWithoutLineBreak",
                 [](const auto& f) { write_file(f, std::string(kRecordFormatLine)); }, 0, false,
                 ""},
        // A record yet to begin, as the writer takes it.
        FileCase{"Empty", [](const auto& f) { write_file(f, ""); }, 0, false, ""},
        FileCase{"BlankLine", [](const auto& f) { write_file(f, "\n"); }, 0, true,
                 "Not a record file: passlog"},
        FileCase{"OtherText", [](const auto& f) { write_file(f, "# notes\nbuy milk\n"); }, 0, true,
                 "Not a record file: passlog"},
        FileCase{"OtherVersion",
                 [](const auto& f) { write_file(f, "Satzwandlerei record, format 2\n"); }, 0, true,
                 "Not a record file: passlog"},
        FileCase{"ByteOrderMarkFirst",
                 [](const auto& f) { write_file(f, "\xEF\xBB\xBF" + fixture_head()); }, 0, true,
                 "Not a record file: passlog"},
        FileCase{"Folder", [](const auto& f) { std::filesystem::create_directory(f); }, EISDIR,
                 false, "passlog is a folder, not a file"},
        // A pipe is never waited on.
        FileCase{"Pipe", [](const auto& f) { mkfifo(f.c_str(), 0644); }, ENODEV, false,
                 "passlog is not a regular file"},
        FileCase{"Device", [](const auto& f) { std::filesystem::create_symlink("/dev/zero", f); },
                 ENODEV, false, "passlog is not a regular file"},
        FileCase{"LinkToNowhere", [](const auto& f) { std::filesystem::create_symlink("gone", f); },
                 ENOENT, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A record longer than a chunk, with every kind of line a reader may meet; each is read
// or counted once, also where it crosses from one chunk into the next.
TEST(RecordFile, EveryLineIsReadOrSkippedOnceAcrossChunks) {
    TempDir dir;
    const std::filesystem::path file = dir / "passlog";
    std::string text = fixture_head();
    // `written` counts the lines the reader should hand over, `damaged` those it should skip. Each
    // line is first entered as sound; whoever damages it below must move it to the other count and
    // take its keys out of the sum.
    int written = 0, damaged = 0;
    long long expected_keys = 0;  // the right keys of the lines that are read
    for (int i = 0; text.size() < 300 * 1024; ++i) {
        // The remainders keep question and item at 1 or more, as the parser demands, while the
        // right keys run from 0 to 49, so neighbouring lines add different amounts to the sum.
        std::string line = line_of(QuestionFixture{.started = utc_iso(kNow - i * kHour),
                                                   .question = i % 20 + 1,
                                                   .item = i % 96 + 1,
                                                   .right = i % 50});
        ++written;
        expected_keys += i % 50;
        // The last character is the LF, so this makes a CRLF ending. Such a line is still sound
        // and stays counted as written.
        if (i % 7 == 0) line.insert(line.size() - 1, "\r");
        if (i % 500 == 333) {
            line.insert(0, std::string(kLongestRecordLine, 'x'));
            ++damaged;
            --written;
            expected_keys -= i % 50;
        }
        // An extra field in front shifts the others and makes 21. The numbers hit here end in 50
        // and the overlong ones in 33, so no line is damaged twice and counted twice.
        if (i % 100 == 50) {
            line = "question\t" + line;
            ++damaged;
            --written;
            expected_keys -= i % 50;
        }
        // An empty line and the columns' names again, cut out of the head by skipping the format
        // line and its LF. They are entered in neither count: the reader has to pass over them
        // without calling them damaged.
        if (i % 1000 == 10) text += "\n" + fixture_head().substr(kRecordFormatLine.size() + 1);
        text += line;
    }
    // The last line has no line break: a cut write leaves such a line.
    text += line_of(QuestionFixture{.started = utc_iso(kNow), .question = 3, .right = 77});
    // Takes the LF off the last line, which must be read all the same. Its 77 right keys are more
    // than another line here can have, so losing it shows in the sum.
    text.pop_back();
    ++written;
    expected_keys += 77;
    write_file(file, text);

    int read_lines = 0;
    long long right_keys = 0;
    // The number of lines alone could hide one line lost and another read twice, or a number cut
    // at the edge of a chunk. The sum of the keys makes such a slip show.
    const RecordRead read = read_record(file, [&](const RecordLine& line) {
        ++read_lines;
        right_keys += line.question.right_keys;
    });
    EXPECT_EQ(read.error, 0);
    EXPECT_FALSE(read.not_record);
    EXPECT_EQ(read.skipped, damaged);
    EXPECT_EQ(read_lines, written);
    EXPECT_EQ(right_keys, expected_keys);
    // Makes sure the loop ran long enough to produce damaged lines at all; with none, the
    // comparison of the skipped count would prove little.
    EXPECT_GT(damaged, 6);
}

TEST(RecordFile, ALineJustWithinTheBoundIsReadAndOneByteMoreSkipped) {
    TempDir dir;
    const std::filesystem::path file = dir / "passlog";
    const std::string line = line_of(QuestionFixture{.started = utc_iso(kNow)});
    // Both padded with trailing blanks in the sentence, which the line keeps.
    std::string longest = line, too_long = line;
    // 6 is the length of "Suppe.", so the blanks go in behind the full stop and before the tab,
    // and the number of fields stays right.
    const size_t sentence_end = line.find("Suppe.") + 6;
    // line.size() counts the LF, which the bound does not. The padded line is kLongestRecordLine +
    // 1 with its LF and so exactly at the bound without it; the next one is a single byte longer.
    longest.insert(sentence_end, std::string(kLongestRecordLine + 1 - line.size(), ' '));
    too_long.insert(sentence_end, std::string(kLongestRecordLine + 2 - line.size(), ' '));
    ASSERT_EQ(longest.size(), kLongestRecordLine + 1);
    // The ordinary line at the end shows that reading picks up again right behind the one that was
    // skipped, which makes two lines read and one skipped.
    write_file(file, fixture_head() + longest + too_long + line);
    int lines = 0;
    const RecordRead read = read_record(file, [&](const RecordLine&) { ++lines; });
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(read.skipped, 1);
}

// The last sessions: the oldest of 23 drops out, and a session written again after its
// learner went on replaces its earlier line where it stood.
TEST(RecordSummary, KeepsTheLastSessionsAndASessionWrittenAgainOnce) {
    TempDir dir;
    std::string text = fixture_head();
    // Session i starts 30 - i hours before kNow: session 0 thirty hours, session 21 nine. A higher
    // number is a later start.
    auto started = [](int i) { return utc_iso(kNow - (30 - i) * kHour); };
    // `attempted` doubles as the session's label in the list expected below. `perfect` has to be
    // 0, because the fixture's 16 would exceed it in the early sessions and the parser would
    // refuse those lines.
    for (int i = 0; i < 22; ++i)
        text += line_of(SessionFixture{.started = started(i), .attempted = i, .perfect = 0});
    // Session 10 again, later, with its counters so far.
    text += line_of(SessionFixture{.started = started(10), .attempted = 99, .perfect = 0});
    // Another program's session that started in the same second, of other items.
    text += line_of(SessionFixture{.started = started(21), .items = "kueche.txt", .attempted = 50});
    write_file(dir / "passlog", text);

    const RecordSummary summary = summarize_record(dir / "passlog", kNow);
    // 22 sessions and the one of other items make 23; session 10 written again adds none. Twenty
    // are kept, so 0, 1 and 2 are gone.
    ASSERT_EQ(summary.sessions.size(), static_cast<size_t>(kSessionsSummed));
    std::vector<int> attempted;
    for (const SessionEntry& s : summary.sessions) attempted.push_back(s.attempted);
    // 99 stands between 9 and 11, the place of session 10's first line, not at the end where it
    // was written again. 21 and 50 started in the same second and both stay, since a session is
    // known by its start and its items together.
    EXPECT_EQ(attempted, (std::vector<int>{3,  4,  5,  6,  7,  8,  9,  99, 11, 12,
                                           13, 14, 15, 16, 17, 18, 19, 20, 21, 50}));
    EXPECT_EQ(summary.sessions.back().items, "kueche.txt");
    EXPECT_EQ(summary.read.skipped, 0);
}

// Questions of sessions in the last 30 days, by the moment each started (its offset taken
// into account): keystrokes and perfect items by tense and by direction, a question left
// with Esc replaced by the same question written again, and the items missed most.
TEST(RecordSummary, SumsTheQuestionsOfTheLastThirtyDays) {
    TempDir dir;
    // Well outside the thirty days. Its question has 9 wrong keys, more than any item expected
    // below, so it would head the list of missed items if it were counted.
    const std::string old = utc_iso(kNow - 40 * kDay);
    // 2026-11-15T12:00:00Z is 30 days before kNow: one session just after it, one just
    // before it, each written in a local time that reads the other way.
    const std::string inside = "2026-11-15T08:00:00-05:00";   // 13:00Z
    const std::string outside = "2026-11-15T16:00:00+05:00";  // 11:00Z
    const std::string recent = utc_iso(kNow - 2 * kDay);
    const std::string kueche = "kueche.txt";
    // line_of is overloaded for sessions and questions, and a bare braced list does not say which
    // is meant. The parameter's type here settles it.
    const auto q = [](QuestionFixture f) { return line_of(f); };
    using O = QuestionOutcome;
    const Direction passive = Direction::rodizav_to_active;
    std::string text = fixture_head();
    text += line_of(SessionFixture{.started = old});
    text += q({.started = old, .item = 3, .right = 1, .wrong = 9, .outcome = O::wrong_keys});
    text += line_of(SessionFixture{.started = inside});
    // Gives Present and active to passive 10 right keys of 12, and item 5 of the built-in items 2
    // wrong ones.
    text += q({.started = inside,
               .item = 5,
               .sentence = "Der Lehrer erklärt die Regel.",
               .right = 10,
               .wrong = 2,
               .outcome = O::wrong_keys});
    // Wrong keys and outcome are left at the fixture's 0 and perfect. This is the one question in
    // the Imperfect within the thirty days: 8 of 8 keys, 1 of 1 items.
    text += q({.started = inside, .question = 2, .item = 7, .tense = Tense::imperfect, .right = 8});
    text += line_of(SessionFixture{.started = outside});
    // Item 5 again, with 50 wrong keys: a start judged by its local time instead of UTC would let
    // them in and show at once.
    text += q({.started = outside, .item = 5, .right = 0, .wrong = 50, .outcome = O::wrong_keys});
    text += "question\tdamaged\n";
    // A session of a teacher's file, left with Esc in question 3 and then gone on with.
    text += line_of(SessionFixture{.started = recent, .items = kueche, .direction = passive});
    // The same item number as the built-in one above, but of another file, so the two are listed
    // apart and their wrong keys are not added up.
    text += q({.started = recent,
               .items = kueche,
               .item = 5,
               .direction = passive,
               .right = 6,
               .wrong = 1,
               .outcome = O::wrong_keys});
    text += q({.started = recent,
               .items = kueche,
               .question = 2,
               .item = 9,
               .direction = passive,
               .right = 2,
               .wrong = 3,
               .outcome = O::shown});
    // Gives way to the line for question 3 further down. Its 1 right and 1 wrong key must not be
    // added to that line's 4 and 1.
    text += q({.started = recent,
               .items = kueche,
               .question = 3,
               .item = 11,
               .direction = passive,
               .right = 1,
               .wrong = 1,
               .outcome = O::left});
    // The session's line appears a second time with the same start and items, which is how a
    // session gone on with is told from a new one.
    text += line_of(SessionFixture{.started = recent, .items = kueche, .direction = passive});
    text += q({.started = recent,
               .items = kueche,
               .question = 3,
               .item = 11,
               .direction = passive,
               .right = 4,
               .wrong = 1,
               .outcome = O::wrong_keys});
    // Perfect by default, so it counts as an item without a miss and stays off the list of missed
    // ones.
    text += q({.started = recent,
               .items = kueche,
               .question = 4,
               .item = 12,
               .direction = passive,
               .right = 5});
    // Left with Esc, and never gone on with: its keys count, but it is no item.
    text += q({.started = recent,
               .items = kueche,
               .question = 5,
               .item = 13,
               .direction = passive,
               .right = 2,
               .wrong = 0,
               .outcome = O::left});
    write_file(dir / "passlog", text);

    const RecordSummary summary = summarize_record(dir / "passlog", kNow);
    EXPECT_EQ(summary.read.skipped, 1);
    // Compares both numbers of each share and not the percentage, which would let 1 of 2 pass for
    // 2 of 4.
    const auto expect_shares = [&](const PracticeShares& s, Share keys, Share items) {
        EXPECT_EQ(s.right_keys.part, keys.part);
        EXPECT_EQ(s.right_keys.whole, keys.whole);
        EXPECT_EQ(s.perfect_items.part, items.part);
        EXPECT_EQ(s.perfect_items.whole, items.whole);
    };
    {
        SCOPED_TRACE("Present");
        // The wrong keys are 2 + 1 + 3 + 1 = 7, so the whole is 29 + 7 = 36. Five items count, and
        // item 12 alone is perfect; the question left for good adds its 2 keys but is not among
        // the five.
        expect_shares(shares_of(summary, Tense::present), {10 + 6 + 2 + 4 + 5 + 2, 36}, {1, 5});
    }
    {
        SCOPED_TRACE("Imperfect");
        expect_shares(shares_of(summary, Tense::imperfect), {8, 8}, {1, 1});
    }
    for (Tense t : kTenses) {
        if (t == Tense::present || t == Tense::imperfect) continue;
        SCOPED_TRACE(tense_info(t).name);
        expect_shares(shares_of(summary, t), {0, 0}, {0, 0});
    }
    {
        SCOPED_TRACE("active to passive");
        // 10 + 8 right keys and 2 wrong ones, over two items of which the Imperfect one is
        // perfect.
        expect_shares(shares_of(summary, Direction::active_to_rodizav), {18, 20}, {1, 2});
    }
    {
        SCOPED_TRACE("passive to active");
        // 6 + 2 + 4 + 5 + 2 = 19 right and 1 + 3 + 1 = 5 wrong. The two directions together make
        // 37 of 44, the same as Present and Imperfect together, since each question counts once in
        // either grouping.
        expect_shares(shares_of(summary, passive), {19, 24}, {1, 4});
    }
    // 29 of 36 is 80.6 percent, so the fraction is cut off, not rounded up. The next line has a
    // whole of 0, for which there is no percentage at all.
    EXPECT_EQ(percent(shares_of(summary, Tense::present).right_keys), 80) << "29 of 36";
    EXPECT_EQ(percent(shares_of(summary, Tense::future).right_keys), std::nullopt);

    // Items 7, 12 and 13 had no wrong key and are not listed. ASSERT, because the loop below reads
    // four entries by index.
    ASSERT_EQ(summary.most_missed.size(), 4u);
    // Most wrong keys first. The last two are tied at 1 and stand in the order of their numbers,
    // since the file is the same.
    const MissedItem expected[] = {
        {kueche, 9, cp437("Die Mutter kocht die Suppe."), 3},
        {"built-in", 5, cp437("Der Lehrer erklärt die Regel."), 2},
        {kueche, 5, cp437("Die Mutter kocht die Suppe."), 1},
        {kueche, 11, cp437("Die Mutter kocht die Suppe."), 1},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(summary.most_missed[i].items, expected[i].items);
        EXPECT_EQ(summary.most_missed[i].item, expected[i].item);
        EXPECT_EQ(summary.most_missed[i].sentence, expected[i].sentence);
        EXPECT_EQ(summary.most_missed[i].wrong_keys, expected[i].wrong_keys);
    }
}

// An item is its file's name, its number and its sentence: an edited sentence is another
// item. Only the ten with the most wrong keys are named.
TEST(RecordSummary, NamesTheTenItemsWithTheMostWrongKeys) {
    TempDir dir;
    const std::string started = utc_iso(kNow - kDay);
    std::string text = fixture_head() + line_of(SessionFixture{.started = started});
    for (int item = 1; item <= 12; ++item) {
        // Item k has k wrong keys, in two questions; item 12's second has its sentence
        // edited, and item 11's second is of another file.
        const int first = item / 2, second = item - item / 2;
        // The question's number stays 1 in both lines of each item, and they are still added up:
        // item 10 comes to 5 + 5. A later line replaces an earlier one when that was left with
        // Esc, which none here was.
        text += line_of(QuestionFixture{
            .started = started, .item = item, .wrong = first, .outcome = QuestionOutcome::shown});
        text += line_of(QuestionFixture{
            .started = started,
            .items = item == 11 ? "other.txt" : std::string(kBuiltInItems),
            .item = item,
            .sentence = item == 12 ? "Die Mutter kochte die Suppe." : "Die Mutter kocht die Suppe.",
            .wrong = second,
            .outcome = QuestionOutcome::shown});
    }
    write_file(dir / "passlog", text);
    const RecordSummary summary = summarize_record(dir / "passlog", kNow);
    std::vector<std::string> named;
    for (const MissedItem& m : summary.most_missed)
        named.push_back(m.items + " " + std::to_string(m.item) + " " +
                        std::to_string(m.wrong_keys));
    // Ties in the order of the file's name, the item's number and its sentence.
    EXPECT_EQ(named, (std::vector<std::string>{"built-in 10 10", "built-in 9 9", "built-in 8 8",
                                               "built-in 7 7", "built-in 6 6", "built-in 12 6",
                                               "built-in 12 6", "other.txt 11 6", "built-in 5 5",
                                               "built-in 11 5"}));
    // Item 12 is listed twice with 6 wrong keys each, alike but for the sentence. "kocht " sorts
    // before "kochte" because a blank comes before a letter.
    EXPECT_EQ(summary.most_missed[5].sentence, cp437("Die Mutter kocht die Suppe."));
    EXPECT_EQ(summary.most_missed[6].sentence, cp437("Die Mutter kochte die Suppe."));
}

// The sessions of each kind the drill writes, as record_lines writes them.
std::vector<SessionEntry> written_sessions() {
    std::vector<SessionEntry> sessions;
    // Twenty questions of the built-in items, each way a question can end.
    SessionEntry full;
    // Written in local time with its offset, as the program does it, so the round trip holds in
    // whatever time zone the tests run.
    full.started = iso_local_time(kNow - 3 * kDay);
    full.items = record_items_name("");
    full.blanks = only_blanks({BlankKind::verb});
    full.attempted = 20;
    full.right_keys = 400;
    full.total_keys = 431;
    full.perfect_items = 14;
    // The session's counters need not match its questions: those below have 300 right keys
    // together, not 400. Each line is judged by itself, so this is no damage.
    full.grades = grade_session(400, 431, 14, 21);
    // The remainders step through outcomes, tenses and directions at different paces, which mixes
    // their combinations over the twenty questions. Right keys fall from 20 to 10, and a question
    // that is not perfect gets n wrong ones, never 0, so that "wrong keys" stays readable.
    for (int n = 1; n <= 20; ++n) {
        const auto outcome = static_cast<QuestionOutcome>(n % 3);
        const int wrong = outcome == QuestionOutcome::perfect ? 0 : n;
        full.questions.push_back(
            {n, n * 4, cp437("Die Mutter kocht die Suppe " + std::to_string(n) + "."),
             kTenses[static_cast<size_t>(n % kTenseCount)], kDirections[static_cast<size_t>(n % 2)],
             20 - n / 2, wrong, outcome});
    }
    sessions.push_back(full);
    // Esc in question 1: nothing attempted, no grade, the question left.
    SessionEntry esc;
    esc.started = iso_local_time(kNow - 2 * kDay);
    esc.items = record_items_name("");
    esc.tenses = only_tenses({Tense::modal});
    esc.direction = Direction::rodizav_to_active;
    // An empty choice of blanks has to survive the trip, written as a word and read back as
    // nothing chosen.
    esc.blanks = only_blanks({});
    esc.right_keys = 2;
    esc.total_keys = 3;
    // The question's 2 right and 1 wrong key are the session's 3 in all. A question left with Esc
    // may have wrong keys.
    esc.questions.push_back({1, 96, cp437("Ich kann für die Küche neue Vorhänge nähen."),
                             Tense::modal, Direction::rodizav_to_active, 2, 1,
                             QuestionOutcome::left});
    sessions.push_back(esc);
    // A teacher's file, its items shown with F10, a sentence with ß.
    SessionEntry own;
    own.started = iso_local_time(kNow - kDay);
    own.items = record_items_name("/home/lehrer/küche 3.txt");
    own.tenses = only_tenses({Tense::future_perfect, Tense::past_perfect});
    own.blanks = only_blanks({BlankKind::subject, BlankKind::object});
    // The six questions are all shown and have no keystroke, so the session's key counters are
    // left alone and the grades are worked out from 0 of 0.
    own.attempted = 6;
    own.perfect_items = 0;
    own.grades = grade_session(0, 0, 0, 7);
    // Odd questions are Future Perfect, even ones Past Perfect. Item numbers 901 to 906 show that
    // a teacher's file may go well beyond the built-in items' numbers.
    for (int n = 1; n <= 6; ++n)
        own.questions.push_back({n, 900 + n, cp437("Er ißt den Apfel."),
                                 n % 2 ? Tense::future_perfect : Tense::past_perfect,
                                 Direction::active_to_rodizav, 0, 0, QuestionOutcome::shown});
    sessions.push_back(own);
    return sessions;
}

TEST(RecordRoundTrip, EveryFieldTheWriterWritesIsReadBack) {
    TempDir dir;
    const std::vector<SessionEntry> sessions = written_sessions();
    // Here the program's own writer makes the head and the lines, not the fixtures, so writer and
    // reader are held against each other.
    std::string text = record_head();
    // The walk below expects each question of a session to be written, so the second argument must
    // not leave any out.
    for (const SessionEntry& s : sessions) text += record_lines(s, 0);
    write_file(dir / "passlog", text);

    std::vector<RecordLine> lines;
    const RecordRead read =
        read_record(dir / "passlog", [&](const RecordLine& line) { lines.push_back(line); });
    EXPECT_TRUE(record_was_read(read));
    EXPECT_EQ(read.skipped, 0);
    // Position in the lines read. Each session takes one line and then one for each of its
    // questions, 21 + 2 + 7 = 30 in all.
    size_t at = 0;
    for (const SessionEntry& s : sessions) {
        SCOPED_TRACE(s.started);
        // Checked before lines[at++], since a line that was skipped would otherwise lead to a read
        // past the end.
        ASSERT_LT(at, lines.size());
        const RecordLine& session = lines[at++];
        ASSERT_EQ(session.kind, RecordKind::session);
        EXPECT_EQ(session.session.started, s.started);
        // Turns the moment back into local time, which must give the very text that was written; a
        // mistake with the offset would shift it.
        EXPECT_EQ(iso_local_time(session.started_at), s.started) << "the same moment";
        EXPECT_EQ(session.session.items, s.items);
        EXPECT_EQ(session.session.tenses, s.tenses);
        EXPECT_EQ(session.session.direction, s.direction);
        EXPECT_EQ(session.session.blanks, s.blanks);
        EXPECT_EQ(session.session.attempted, s.attempted);
        EXPECT_EQ(session.session.right_keys, s.right_keys);
        EXPECT_EQ(session.session.total_keys, s.total_keys);
        EXPECT_EQ(session.session.perfect_items, s.perfect_items);
        EXPECT_EQ(session.session.grades.attempted, s.grades.attempted);
        EXPECT_EQ(session.session.grades.keystroke, s.grades.keystroke);
        EXPECT_EQ(session.session.grades.totally_correct, s.grades.totally_correct);
        EXPECT_EQ(session.session.grades.final_grade, s.grades.final_grade);
        for (const QuestionEntry& q : s.questions) {
            SCOPED_TRACE(q.question);
            ASSERT_LT(at, lines.size());
            const RecordLine& line = lines[at++];
            ASSERT_EQ(line.kind, RecordKind::question);
            EXPECT_EQ(line.session.started, s.started);
            EXPECT_EQ(line.session.items, s.items);
            EXPECT_EQ(line.question.question, q.question);
            EXPECT_EQ(line.question.item, q.item);
            // Both sides are CP437. On the way the sentence was written as UTF-8 and converted
            // back, so this is where a letter lost in either direction shows.
            EXPECT_EQ(line.question.sentence, q.sentence);
            EXPECT_EQ(line.question.tense, q.tense);
            EXPECT_EQ(line.question.direction, q.direction);
            EXPECT_EQ(line.question.right_keys, q.right_keys);
            EXPECT_EQ(line.question.wrong_keys, q.wrong_keys);
            EXPECT_EQ(line.question.outcome, q.outcome);
        }
    }
    // No line may be left over, as one written twice would be; the checks above stop at the last
    // question they expect.
    EXPECT_EQ(at, lines.size());
}

// The sentences of a teacher's file as the tables hold them: item k's at index k,
// blank-padded, in the traditional spelling.
std::vector<std::string> table_sentences(int count) {
    // One more than `count`, because items are numbered from 1. Index 0 stays an empty string.
    std::vector<std::string> sentences(static_cast<size_t>(count) + 1);
    for (int k = 1; k <= count; ++k) {
        std::string s = "Satz Nummer " + std::to_string(k) + ".";
        if (k == 2) s = cp437("Er ißt den Apfel.");
        // The padding counts bytes, so the conversion to CP437 has to come first: in UTF-8 the ß
        // would take two of them and the text would end up one blank short.
        s.resize(kSentenceField, ' ');
        sentences[static_cast<size_t>(k)] = s;
    }
    return sentences;
}

// The same text without the padding, as a record's line holds it. The choice has to match it with
// the padded sentence of the table.
std::string sentence_of(int item) {
    return "Satz Nummer " + std::to_string(item) + ".";
}

TEST(ReviewChoice, AsksTheItemsLastMissedMostRecentFirst) {
    TempDir dir;
    const std::string file = "lektion.txt";
    const std::string started = utc_iso(kNow - 3 * kDay), later = utc_iso(kNow - kDay);
    using O = QuestionOutcome;
    // Each of these lines carries the earlier start and question 1, also those written under the
    // later session's line. The order expected below therefore comes from the lines' places in the
    // file.
    const auto q = [&](int item, O outcome, int wrong, Tense tense = Tense::present,
                       Direction direction = Direction::active_to_rodizav,
                       const std::string& items = "lektion.txt") {
        return line_of(QuestionFixture{.started = started,
                                       .items = items,
                                       .item = item,
                                       .sentence = sentence_of(item),
                                       .tense = tense,
                                       .direction = direction,
                                       .wrong = wrong,
                                       .outcome = outcome});
    };
    std::string text = fixture_head() + line_of(SessionFixture{.started = started, .items = file});
    text += q(1, O::wrong_keys, 2);  // answered perfectly since: off the list
    // Shown with F10 counts as missed even without a wrong key. The sentence is spelt otherwise
    // than in the table, "isst" for "ißt", and must still be taken for the same one.
    text += line_of(QuestionFixture{.started = started,
                                    .items = file,
                                    .item = 2,
                                    .sentence = "Er isst den Apfel.",  // the other spelling
                                    .tense = Tense::future,
                                    .direction = Direction::rodizav_to_active,
                                    .wrong = 0,
                                    .outcome = O::shown});
    text += q(3, O::left, 0);  // left before a wrong key: decides nothing
    text += q(4, O::wrong_keys, 1, Tense::modal);
    text += q(5, O::left, 2, Tense::imperfect);  // left after a wrong key: missed
    text += line_of(QuestionFixture{.started = started,
                                    .items = file,
                                    .item = 6,
                                    .sentence = "Satz Nummer sechs.",  // edited since
                                    .wrong = 3,
                                    .outcome = O::wrong_keys});
    // Wrong keys in item 7 of two other sets of items. The number exists in this file too, and
    // even the sentence is the same, but the items' name differs, so neither line counts.
    text += q(7, O::wrong_keys, 1, Tense::present, Direction::active_to_rodizav, "other.txt");
    text += q(7, O::wrong_keys, 1, Tense::present, Direction::active_to_rodizav, "built-in");
    text += q(8, O::perfect, 0);
    // The table made below ends at item 25, so there is no sentence to ask for this number.
    text += q(30, O::wrong_keys, 4);  // past the file's last item
    text += "question\tdamaged\n";
    text += line_of(SessionFixture{.started = later, .items = file});
    text += q(1, O::perfect, 0);
    // Left without a wrong key, so the earlier miss stands: item 4 keeps its place and its Modal,
    // and does not take on Future Perfect.
    text += q(4, O::left, 0, Tense::future_perfect);
    // The reverse of item 1: answered perfectly before and missed now. It goes on the list with
    // the tense and direction of this line.
    text += q(8, O::wrong_keys, 1, Tense::past_perfect, Direction::rodizav_to_active);
    text += q(3, O::perfect, 0);
    write_file(dir / "passlog", text);

    const ReviewChoice choice = choose_review(dir / "passlog", file, table_sentences(25));
    EXPECT_EQ(choice.read.skipped, 1);
    std::vector<std::string> chosen;
    // Puts number, tense and direction in one text, so that a failure shows the whole choice and
    // its order at a glance.
    for (const ReviewItem& r : choice.items)
        chosen.push_back(std::to_string(r.item) + " " + std::string(tense_info(r.tense).name) +
                         ", " + std::string(direction_name(r.direction)));
    // 8 was missed last, then 5, 4 and 2 going back through the file. 1 and 3 ended perfectly, 6
    // has another sentence by now, 7 is of other items and 30 is past the end.
    EXPECT_EQ(chosen, (std::vector<std::string>{
                          "8 Past Perfect, passive to active", "5 Imperfect, active to passive",
                          "4 Modal, active to passive", "2 Future, passive to active"}));
}

TEST(ReviewChoice, AsksTwentyAtMost) {
    TempDir dir;
    const std::string started = utc_iso(kNow - kDay);
    std::string text = fixture_head() + line_of(SessionFixture{.started = started});
    // Five more misses than a review asks. They are written in ascending order, so item 25 is the
    // most recent.
    for (int item = 1; item <= 25; ++item)
        text += line_of(QuestionFixture{.started = started,
                                        .item = item,
                                        .sentence = sentence_of(item),
                                        .wrong = 1,
                                        .outcome = QuestionOutcome::wrong_keys});
    write_file(dir / "passlog", text);
    const ReviewChoice choice =
        choose_review(dir / "passlog", kBuiltInItems, table_sentences(kItemCount));
    ASSERT_EQ(choice.items.size(), static_cast<size_t>(kReviewItemsAtMost));
    EXPECT_EQ(choice.items.front().item, 25);
    // The cut is made at the old end: items 25 down to 6 are kept, 25 - 20 + 1 = 6, and 1 to 5 are
    // left out.
    EXPECT_EQ(choice.items.back().item, 25 - kReviewItemsAtMost + 1);
}

TEST(ReviewChoice, NothingToReviewWithoutARecord) {
    TempDir dir;
    // The folder is new and empty, so there is no file at this path. The choice passes on the
    // reader's error and is simply empty, which a caller can tell from a record without misses by
    // that error.
    const ReviewChoice choice =
        choose_review(dir / "passlog", kBuiltInItems, table_sentences(kItemCount));
    EXPECT_EQ(choice.read.error, ENOENT);
    EXPECT_TRUE(choice.items.empty());
}

}  // namespace
