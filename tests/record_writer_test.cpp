// The learner's record as sessions write it: the lines of each kind of session, what is
// refused, what a failed write leaves, and two programs appending at once.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>

#include "command_line.h"
#include "program_run.h"
#include "record/record.h"
#include "session/question.h"

namespace {

// One line of the record, its fields by column.
struct Fields {
    std::vector<std::string> f;
    const std::string& operator[](RecordColumn c) const { return f.at(static_cast<size_t>(c)); }
};

// The lines after the record's two first lines, split at the tabs; each must have one
// field per column.
std::vector<Fields> record_rows(const std::string& text) {
    std::vector<Fields> rows;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        if (++n <= 2) continue;
        Fields row;
        size_t start = 0;
        for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            row.f.push_back(line.substr(start, tab - start));
        row.f.push_back(line.substr(start));
        EXPECT_EQ(row.f.size(), static_cast<size_t>(kRecordColumnCount)) << line;
        if (row.f.size() == static_cast<size_t>(kRecordColumnCount)) rows.push_back(row);
    }
    return rows;
}

std::string name_of(RecordKind kind) {
    return std::string(kRecordKinds[static_cast<size_t>(kind)].name);
}

std::string name_of(QuestionOutcome outcome) {
    return std::string(kOutcomes[static_cast<size_t>(outcome)].name);
}

// An item's active sentence with its end mark, in the session's spelling.
std::string active_of(const Program& p, int item) {
    ContentTables tables;
    load_content(tables);
    set_spelling(tables, chosen_spelling(p.settings));
    return utf8(sentence_text(tables.active_sentence[item]));
}

TEST(RecordWriter, TheFirstTwoLinesNameTheFormatAndEveryColumn) {
    const std::string head = record_head();
    std::string header;
    for (const RecordColumnInfo& c : kRecordColumns)
        header += std::string(header.empty() ? "" : "\t") + std::string(c.name);
    EXPECT_EQ(head, std::string(kRecordFormatLine) + "\n" + header + "\n");
}

// A whole session answered right: its line and twenty perfect questions, each with the
// item, sentence and tense it was asked in.
TEST(RecordWriter, ASessionOfTwentyRightAnswersWritesTwentyPerfectQuestions) {
    ProgramRun run("x");
    std::vector<std::pair<int, Tense>> asked;
    run.backend.on_key_wait = [&] {
        run.waits.push_back(run.backend.shown);
        if (run.backend.next_step != run.backend.script.size()) return;
        if (text_of(run.backend.shown, 9, 25, 27) == "Results of Practice Session") return;
        asked.push_back({run.p.question.current_item, run.p.question.current_tense});
        for (auto& key : right_answer(run.p)) run.backend.script.push_back(key);
    };
    run.run();
    const std::vector<Fields> rows = record_rows(read_file(run.p.record_file()));
    ASSERT_EQ(rows.size(), 21u);
    const Fields& s = rows[0];
    EXPECT_EQ(s[RecordColumn::kind], name_of(RecordKind::session));
    EXPECT_TRUE(
        std::regex_match(s[RecordColumn::started],
                         std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d)")))
        << s[RecordColumn::started];
    EXPECT_EQ(s[RecordColumn::items], kBuiltInItems);
    EXPECT_EQ(s[RecordColumn::tenses],
              "Present, Imperfect, Future, Present Perfect, Past Perfect, Future Perfect, "
              "Modal");
    EXPECT_EQ(s[RecordColumn::direction], "active to passive");
    EXPECT_EQ(s[RecordColumn::blanks], "verb");
    EXPECT_EQ(s[RecordColumn::attempted], "20");
    EXPECT_EQ(s[RecordColumn::perfect_items], "20");
    EXPECT_EQ(s[RecordColumn::right_keys], std::to_string(run.p.scores.correct_keys));
    EXPECT_EQ(s[RecordColumn::total_keys], std::to_string(run.p.scores.total_keys));
    EXPECT_EQ(s[RecordColumn::wrong_keys], "0");
    for (RecordColumn grade : {RecordColumn::attempted_grade, RecordColumn::keystroke_grade,
                               RecordColumn::correct_grade, RecordColumn::final_grade})
        EXPECT_EQ(s[grade], "Ausgezeichnet! (A+)");
    for (RecordColumn empty : {RecordColumn::question, RecordColumn::item, RecordColumn::sentence,
                               RecordColumn::tense, RecordColumn::outcome})
        EXPECT_EQ(s[empty], "");
    ASSERT_EQ(asked.size(), 20u);
    int keys = 0;
    for (int q = 1; q <= 20; ++q) {
        const Fields& row = rows[static_cast<size_t>(q)];
        EXPECT_EQ(row[RecordColumn::kind], name_of(RecordKind::question));
        EXPECT_EQ(row[RecordColumn::started], s[RecordColumn::started]);
        EXPECT_EQ(row[RecordColumn::question], std::to_string(q));
        EXPECT_EQ(row[RecordColumn::item], std::to_string(asked[q - 1].first));
        EXPECT_EQ(row[RecordColumn::sentence], active_of(run.p, asked[q - 1].first));
        EXPECT_EQ(row[RecordColumn::tense], tense_info(asked[q - 1].second).name);
        EXPECT_EQ(row[RecordColumn::outcome], name_of(QuestionOutcome::perfect));
        EXPECT_EQ(row[RecordColumn::wrong_keys], "0");
        EXPECT_EQ(row[RecordColumn::attempted], "");
        keys += std::stoi(row[RecordColumn::right_keys]);
    }
    EXPECT_EQ(keys, run.p.scores.correct_keys) << "the questions' keys add up to the session's";
}

// Shorter sessions, each as a script of keys: what the session line and each question's
// line say.
TEST(RecordWriter, EachWayASessionEndsIsWrittenAsItWent) {
    struct Case {
        const char* name;
        const char* keys;
        const char* attempted;
        const char *right, *wrong;
        std::vector<std::pair<QuestionOutcome, int>> questions;  // outcome and wrong keys
    };
    const Case cases[] = {
        {"Esc in question 1, before a key",
         "x Esc r y",
         "0",
         "0",
         "0",
         {{QuestionOutcome::left, 0}}},
        {"Esc after a wrong key in question 1",
         "x # Esc r y",
         "0",
         "0",
         "1",
         {{QuestionOutcome::left, 1}}},
        {"two answers shown, a wrong key, then F10",
         "x F10 F10 # F10 Esc r y",
         "3",
         "0",
         "1",
         {{QuestionOutcome::shown, 0},
          {QuestionOutcome::shown, 0},
          {QuestionOutcome::shown, 1},
          {QuestionOutcome::left, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun run(c.keys);
        run.run();
        EXPECT_TRUE(run.exited);
        const std::vector<Fields> rows = record_rows(read_file(run.p.record_file()));
        ASSERT_EQ(rows.size(), 1 + c.questions.size());
        EXPECT_EQ(rows[0][RecordColumn::attempted], c.attempted);
        EXPECT_EQ(rows[0][RecordColumn::right_keys], c.right);
        EXPECT_EQ(rows[0][RecordColumn::wrong_keys], c.wrong);
        EXPECT_EQ(rows[0][RecordColumn::final_grade], "no grade");
        for (size_t q = 0; q < c.questions.size(); ++q) {
            const Fields& row = rows[q + 1];
            EXPECT_EQ(row[RecordColumn::question], std::to_string(q + 1));
            EXPECT_EQ(row[RecordColumn::outcome], name_of(c.questions[q].first));
            EXPECT_EQ(row[RecordColumn::wrong_keys], std::to_string(c.questions[q].second));
            EXPECT_EQ(row[RecordColumn::item], std::to_string(run.p.session.session_items[q + 1]));
        }
    }
}

// A teacher's file names the items by the file's name, with the file's own sentences.
TEST(RecordWriter, ATeachersItemsAreNamedByTheirFile) {
    auto items = std::make_unique<ContentTables>();
    std::string err_text;
    TextOut err = text_into(err_text);
    ASSERT_EQ(load_items_file(SATZ_DATA_DIR "/examples/kueche.txt", *items, err), kExitOk);
    ProgramRun run("x F10 Esc r y");
    run.p.own_items = items.get();
    run.p.own_items_file = SATZ_DATA_DIR "/examples/kueche.txt";
    run.run();
    const std::vector<Fields> rows = record_rows(read_file(run.p.record_file()));
    ASSERT_EQ(rows.size(), 3u);
    for (const Fields& row : rows) EXPECT_EQ(row[RecordColumn::items], "kueche.txt");
    const int item = run.p.session.session_items[1];
    EXPECT_EQ(rows[1][RecordColumn::sentence], utf8(sentence_text(items->active_sentence[item])));
}

// Declining the exit in a question goes on with the session: its later results write its
// line again with the same start, and only the questions since.
TEST(RecordWriter, ASessionThatGoesOnAfterItsResultsAddsOnlyItsNewQuestions) {
    ProgramRun run("x Esc r n F10 Esc r y");
    run.run();
    EXPECT_TRUE(run.exited);
    const std::vector<Fields> rows = record_rows(read_file(run.p.record_file()));
    ASSERT_EQ(rows.size(), 5u);
    const std::string session = name_of(RecordKind::session);
    EXPECT_EQ(rows[0][RecordColumn::kind], session);
    EXPECT_EQ(rows[1][RecordColumn::outcome], name_of(QuestionOutcome::left));
    EXPECT_EQ(rows[2][RecordColumn::kind], session);
    EXPECT_EQ(rows[2][RecordColumn::started], rows[0][RecordColumn::started]);
    EXPECT_EQ(rows[2][RecordColumn::attempted], "1");
    EXPECT_EQ(rows[3][RecordColumn::question], "1");
    EXPECT_EQ(rows[3][RecordColumn::outcome], name_of(QuestionOutcome::shown));
    EXPECT_EQ(rows[4][RecordColumn::question], "2");
    EXPECT_EQ(rows[4][RecordColumn::outcome], name_of(QuestionOutcome::left));
}

// A small session to append in the file tests.
SessionEntry sample_session() {
    SessionEntry s;
    s.started = "2026-12-15T09:30:00+01:00";
    s.items = "built-in";
    s.attempted = 1;
    s.right_keys = 4;
    s.total_keys = 5;
    QuestionEntry q;
    q.item = 7;
    q.sentence = cp437("Der Lehrer erklärt die Regel.");
    q.right_keys = 4;
    q.wrong_keys = 1;
    q.outcome = QuestionOutcome::wrong_keys;
    s.questions.push_back(q);
    return s;
}

// What append_session says and leaves for each thing that may stand at the record's name.
TEST(RecordWriter, OnlyARegularRecordFileIsEverWrittenTo) {
    const std::string record = record_head() + "session\tolder\n";
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path& dir)> make;
        std::optional<std::string> note;
        std::string passlog_text;  // what passlog holds after, for a regular file
    };
    const std::string foreign = "Dear diary,\n";
    const Case cases[] = {
        {"missing: made with its first lines", [](auto&) {}, std::nullopt,
         record_head() + record_lines(sample_session(), 0)},
        {"a record: added at its end", [&](auto& d) { write_file(d / "passlog", record); },
         std::nullopt, record + record_lines(sample_session(), 0)},
        {"a record whose last line has no end: a line of its own",
         [&](auto& d) { write_file(d / "passlog", record_head() + "session"); }, std::nullopt,
         record_head() + "session\n" + record_lines(sample_session(), 0)},
        {"a record with CR LF ends",
         [&](auto& d) {
             write_file(d / "passlog", std::string(kRecordFormatLine) + "\r\nrecord\r\n");
         },
         std::nullopt,
         std::string(kRecordFormatLine) + "\r\nrecord\r\n" + record_lines(sample_session(), 0)},
        {"another text", [&](auto& d) { write_file(d / "passlog", foreign); },
         "Not a record file: passlog", foreign},
        {"an empty file: a record to begin", [&](auto& d) { write_file(d / "passlog", ""); },
         std::nullopt, record_head() + record_lines(sample_session(), 0)},
        {"another format's version",
         [&](auto& d) { write_file(d / "passlog", "Satzwandlerei record, format 10\n"); },
         "Not a record file: passlog", "Satzwandlerei record, format 10\n"},
        {"a link to a record",
         [&](auto& d) {
             write_file(d / "other", record);
             std::filesystem::create_symlink(d / "other", d / "passlog");
         },
         "Not a record file: passlog", ""},
        {"a link to nowhere",
         [&](auto& d) { std::filesystem::create_symlink(d / "nowhere", d / "passlog"); },
         "Not a record file: passlog", ""},
        {"a folder", [&](auto& d) { std::filesystem::create_directory(d / "passlog"); },
         "Not a record file: passlog", ""},
        {"a pipe", [&](auto& d) { ASSERT_EQ(mkfifo((d / "passlog").c_str(), 0600), 0); },
         "Not a record file: passlog", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        c.make(dir.path);
        EXPECT_EQ(append_session(sample_session(), 0, dir / "passlog"), c.note);
        const auto path = dir / "passlog";
        if (std::filesystem::is_regular_file(std::filesystem::symlink_status(path))) {
            EXPECT_EQ(read_file(path), c.passlog_text);
        }
        if (std::filesystem::exists(dir / "other")) {
            EXPECT_EQ(read_file(dir / "other"), record);
        }
    }
}

// A write the disk cuts short or refuses leaves the record as it was, and says why.
TEST(RecordWriter, AFullDiskLeavesTheRecordAsItWas) {
    struct Case {
        const char* name;
        ssize_t (*write)(int, const void*, size_t);
    };
    const Case cases[] = {
        {"nothing written",
         [](int, const void*, size_t) -> ssize_t {
             errno = ENOSPC;
             return -1;
         }},
        {"a part written",
         [](int fd, const void* bytes, size_t count) { return ::write(fd, bytes, count / 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool existing : {false, true}) {
            TempDir dir;
            const std::string before = record_head();
            if (existing) write_file(dir / "passlog", before);
            const RecordCalls saved = record_calls;
            record_calls.write = c.write;
            const auto note = append_session(sample_session(), 0, dir / "passlog");
            record_calls = saved;
            EXPECT_EQ(note, "Record not saved: Disk full");
            EXPECT_EQ(read_file(dir / "passlog"), existing ? before : "");
        }
    }
}

// The same on a real disk that fills up: a small tmpfs, where the machine lets the tests
// mount one.
TEST(RecordWriter, ARealFullDiskLeavesTheRecordAsItWas) {
    TempDir dir;
    const std::string size = "size=" + std::to_string(4 * sysconf(_SC_PAGESIZE));
    if (geteuid() != 0 || mount("tmpfs", dir.path.c_str(), "tmpfs", 0, size.c_str()) != 0)
        GTEST_SKIP() << "no tmpfs to fill here";
    const std::string before = record_head() + record_lines(sample_session(), 0);
    write_file(dir / "passlog", before);
    // Fill the rest of the disk, all but a few bytes.
    {
        const int fd = open((dir / "filler").c_str(), O_WRONLY | O_CREAT, 0600);
        const std::string block(512, 'x');
        while (fd >= 0 && write(fd, block.data(), block.size()) > 0) {
        }
        if (fd >= 0) close(fd);
    }
    // Longer than a page: the page passlog ends in takes its first part, then the disk
    // is full, and the write comes back short.
    SessionEntry long_session = sample_session();
    long_session.questions.assign(60, long_session.questions[0]);
    const auto note = append_session(long_session, 0, dir / "passlog");
    const std::string after = read_file(dir / "passlog");
    umount(dir.path.c_str());
    EXPECT_EQ(note, "Record not saved: Disk full");
    EXPECT_EQ(after, before);
}

TEST(RecordWriter, AFolderThatTakesNoFileIsNamedAndTheDrillGoesOn) {
    const std::string seen = as_ordinary_user([] {
        TempDir dir;
        chmod(dir.path.c_str(), 0555);
        const auto note = append_session(sample_session(), 0, dir / "passlog");
        chmod(dir.path.c_str(), 0755);
        return note.value_or("written");
    });
    EXPECT_EQ(seen, "Record not saved: Permission denied");

    // In the program, the results box says so on its last row, and the session goes on.
    ProgramRun run("x Esc r n");
    std::filesystem::create_directory(run.p.record_file());
    run.run();
    ASSERT_GE(run.waits.size(), 3u);
    EXPECT_EQ(text_of(run.screen(-3), 9, 25, 27), "Results of Practice Session");
    EXPECT_EQ(text_of(run.screen(-3), 22, 12, 28), "Not a record file: passlog  ");
    EXPECT_EQ(text_of(run.screen(-3), 21, 12, 40), "At least 5 items are needed for a grade.");
    EXPECT_FALSE(run.exited);
}

// Two programs that end their sessions at the same time: every line whole, none lost.
TEST(RecordWriter, TwoProgramsAppendingAtOnceNeverMixTheirLines) {
    TempDir dir;
    const auto file = dir / "passlog";
    constexpr int kSessions = 200;
    SessionEntry one = sample_session(), two = sample_session();
    one.questions.assign(20, one.questions[0]);
    two.questions.assign(20, two.questions[0]);
    two.items = "kueche.txt";
    std::vector<pid_t> children;
    for (const SessionEntry* s : {&one, &two}) {
        const pid_t child = fork();
        if (child == 0) {
            for (int i = 0; i < kSessions; ++i)
                if (append_session(*s, 0, file)) _exit(1);
            _exit(0);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string text = read_file(file);
    EXPECT_TRUE(text.starts_with(record_head())) << "the first lines once, at the start";
    const std::string a = record_lines(one, 0), b = record_lines(two, 0);
    size_t at = record_head().size(), count = 0;
    while (at < text.size()) {
        if (text.compare(at, a.size(), a) == 0)
            at += a.size();
        else if (text.compare(at, b.size(), b) == 0)
            at += b.size();
        else
            break;
        ++count;
    }
    EXPECT_EQ(at, text.size()) << "each session's lines whole and together: "
                               << text.substr(at > 200 ? at - 200 : 0, 600);
    EXPECT_EQ(count, 2u * kSessions);
}

TEST(RecordWriter, ATeachersFileNameNeverCarriesATabOrAControlIntoTheRecord) {
    EXPECT_EQ(record_items_name(""), kBuiltInItems);
    EXPECT_EQ(record_items_name("/home/ana/Lektion 3.txt"), "Lektion 3.txt");
    EXPECT_EQ(record_items_name("a\tb\x1b[2J\xc2\x9b.txt"), "a?b?[2J?.txt");
    EXPECT_EQ(record_items_name("K\xc3\xbc"
                                "che\xff.txt"),
              "K\xc3\xbc"
              "che?.txt");
}

TEST(RecordWriter, TheStartIsLocalTimeWithItsOffset) {
    const char* saved = std::getenv("TZ");
    const std::string before = saved ? saved : "";
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    EXPECT_EQ(iso_local_time(1797323400), "2026-12-15T09:30:00+01:00");
    EXPECT_EQ(iso_local_time(1782894600), "2026-07-01T10:30:00+02:00");
    EXPECT_EQ(iso_local_time(1782894600, 7), "2026-07-01T10:30:00.007+02:00");
    EXPECT_EQ(iso_local_time(1782894600, 999), "2026-07-01T10:30:00.999+02:00");
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(iso_local_time(1797323400), "2026-12-15T08:30:00+00:00");
    if (saved)
        setenv("TZ", before.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

}  // namespace
