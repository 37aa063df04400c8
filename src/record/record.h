// The learner's record: every session kept in the text file "passlog" in the practice
// folder, beside passdef. Each session adds one line for itself and one for each question
// it asked, tab-separated under a header line, in one write at the end of the file: a
// person, a spreadsheet and the program read the same file, and nothing in it is ever
// rewritten, cut or reordered.
//
// The file's first line names its format and version, the second names the columns.
// Every later line has one field per column; a session line leaves the question's columns
// empty and a question line the session's. A session that goes on after its results were
// shown (the learner declined the exit) is written again when its results next appear:
// its later line, with the same start, holds its counters so far, and only the questions
// not yet written follow it. A question left with Esc is written as "left" with the keys
// typed in it; if the session goes on, the same question is written again when it ends.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/enum_table.h"
#include "content/tense.h"
#include "files/settings.h"
#include "record/grades.h"

// The record's name in the practice folder.
inline constexpr std::string_view kRecordFileName = "passlog";

// The first line of every record; the digit after it is the format's version.
inline constexpr std::string_view kRecordFormatLine = "Satzwandlerei record, format 1";

// The `items` field of a session of the built-in items.
inline constexpr std::string_view kBuiltInItems = "built-in";

// What a line of the record holds: its first field.
enum class RecordKind {
    session,   // a session: its settings, its counters and its grades
    question,  // one question of the session whose line came before it
};

constexpr int kRecordKindCount = 2;

// How a question ended.
enum class QuestionOutcome {
    perfect,     // answered without a wrong key
    wrong_keys,  // answered, with at least one wrong key
    shown,       // the answer shown with F10
    left,        // the session ended with Esc during the question
};

constexpr int kQuestionOutcomeCount = 4;

// The record's columns, in the order of the file's fields.
enum class RecordColumn {
    kind,             // "session" or "question"
    started,          // the session's start, ISO 8601 with milliseconds and the offset:
                      //   the session's name
    items,            // "built-in", or the name of the teacher's file
    tenses,           // session: the tenses switched on, "Present, Future"
    direction,        // the sentence given and the one written: "active to passive"
    blanks,           // session: the kinds of word blanked, "subject, verb", or "none"
    question,         // question: its number in the session, 1 to 20
    item,             // question: the item's number in its file or in the built-in items
    sentence,         // question: the item's active sentence, as the drill showed it
    tense,            // question: the tense it was asked in
    right_keys,       // right keystrokes, of the question or of the whole session
    wrong_keys,       // wrong keystrokes, likewise
    total_keys,       // all judged keystrokes, likewise
    outcome,          // question: "perfect", "wrong keys", "shown" or "left"
    attempted,        // session: questions answered or shown
    perfect_items,    // session: questions answered without a wrong key
    attempted_grade,  // session: the four grades of the results box, or "no grade"
    keystroke_grade,
    correct_grade,
    final_grade,
};

constexpr int kRecordColumnCount = 20;

struct RecordKindInfo {
    RecordKind kind;
    std::string_view name;  // the first field of its lines
};

inline constexpr RecordKindInfo kRecordKinds[] = {
    {RecordKind::session, "session"},
    {RecordKind::question, "question"},
};
static_assert(std::size(kRecordKinds) == kRecordKindCount, "every kind of line has its name");
static_assert(rows_in_enum_order(kRecordKinds, &RecordKindInfo::kind),
              "kRecordKinds lists the kinds in their order");

struct OutcomeInfo {
    QuestionOutcome outcome;
    std::string_view name;  // its field in a question line
};

inline constexpr OutcomeInfo kOutcomes[] = {
    {QuestionOutcome::perfect, "perfect"},
    {QuestionOutcome::wrong_keys, "wrong keys"},
    {QuestionOutcome::shown, "shown"},
    {QuestionOutcome::left, "left"},
};
static_assert(std::size(kOutcomes) == kQuestionOutcomeCount, "every outcome has its name");
static_assert(rows_in_enum_order(kOutcomes, &OutcomeInfo::outcome),
              "kOutcomes lists the outcomes in their order");

struct RecordColumnInfo {
    RecordColumn column;
    std::string_view name;  // its name in the header line
};

inline constexpr RecordColumnInfo kRecordColumns[] = {
    {RecordColumn::kind, "record"},
    {RecordColumn::started, "started"},
    {RecordColumn::items, "items"},
    {RecordColumn::tenses, "tenses"},
    {RecordColumn::direction, "direction"},
    {RecordColumn::blanks, "blanks"},
    {RecordColumn::question, "question"},
    {RecordColumn::item, "item"},
    {RecordColumn::sentence, "active sentence"},
    {RecordColumn::tense, "tense"},
    {RecordColumn::right_keys, "right keys"},
    {RecordColumn::wrong_keys, "wrong keys"},
    {RecordColumn::total_keys, "total keys"},
    {RecordColumn::outcome, "end"},
    {RecordColumn::attempted, "attempted"},
    {RecordColumn::perfect_items, "perfect items"},
    {RecordColumn::attempted_grade, "attempted grade"},
    {RecordColumn::keystroke_grade, "keystroke grade"},
    {RecordColumn::correct_grade, "totally correct grade"},
    {RecordColumn::final_grade, "final grade"},
};
static_assert(std::size(kRecordColumns) == kRecordColumnCount, "every column has its name");
static_assert(rows_in_enum_order(kRecordColumns, &RecordColumnInfo::column),
              "kRecordColumns lists the columns in their order");

// How the record names a direction: "active to passive", "passive to active".
std::string_view direction_name(Direction direction);

// How the record names a kind of blank: "subject", "verb", "object".
std::string_view blank_kind_name(BlankKind kind);

// The field a grade is written as: its text in the results box, or "no grade".
std::string grade_field(int grade);

// One question of a session.
struct QuestionEntry {
    int question = 1;              // its number in the session, 1 to 20
    int item = 1;                  // the item's number in its file or in the built-in items
    std::string sentence;          // the item's active sentence with its end mark, CP437
    Tense tense = Tense::present;  // the tense it was asked in
    Direction direction = Direction::active_to_rodizav;  // which sentence was written
    int right_keys = 0;                                  // right keystrokes in it
    int wrong_keys = 0;                                  // wrong keystrokes in it
    QuestionOutcome outcome = QuestionOutcome::perfect;  // how it ended
};

// One session: what a session line holds, and the questions written after it.
struct SessionEntry {
    std::string started;  // its start, "2026-12-15T09:30:00+01:00"; names the session
    std::string items;    // kBuiltInItems, or the teacher's file's name (record_items_name)
    TenseSet tenses;      // the tenses switched on
    Direction direction = Direction::active_to_rodizav;  // which sentence was written
    BlankSet blanks;                                     // the kinds of word blanked
    int attempted = 0;                                   // questions answered or shown
    int right_keys = 0;                                  // right keystrokes
    int total_keys = 0;                                  // all judged keystrokes
    int perfect_items = 0;                               // questions without a wrong key
    SessionGrades grades;                                // the four grades of its results
    std::vector<QuestionEntry> questions;                // its questions, in their order
};

// `when` in local time, ISO 8601 with the offset from UTC: "2026-12-15T09:30:00+01:00";
// with a `millisecond` of 0 to 999, "2026-12-15T09:30:00.250+01:00". A session's start
// carries its milliseconds, so that two sessions begun in one second keep their own names.
std::string iso_local_time(std::time_t when, int millisecond = -1);

// The `items` field for a session of `own_items_file`'s items, or of the built-in ones
// when it is empty: the file's last name, its tabs and control characters as "?".
std::string record_items_name(const std::filesystem::path& own_items_file);

// The record's first two lines, each ended by LF.
std::string record_head();

// The lines that record `session`: its session line, then a line for each of its
// questions from `first_question` (an index into `questions`) on; UTF-8, each ended by LF.
std::string record_lines(const SessionEntry& session, size_t first_question);

// The system call through which append_session writes: the real one, unless a test puts
// in one that fails as a full disk does.
struct RecordCalls {
    ssize_t (*write)(int fd, const void* bytes, size_t count);
};
extern RecordCalls record_calls;

// Adds `record_lines(session, first_question)` to the record `file` in one write to the
// file opened for appending. A missing file is created with record_head() first. Only a
// regular file, not a link, whose first line is kRecordFormatLine is ever written to.
// Returns nothing when the lines were added, else the results box's line: "Not a record
// file: passlog" (a link, a folder, anything else that is not a record) or "Record not
// saved: <reason>" (a read-only folder, a full disk).
std::optional<std::string> append_session(const SessionEntry& session, size_t first_question,
                                          const std::filesystem::path& file);
