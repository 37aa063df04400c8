// Lines of a learner's record for tests, written field by field in the columns' order with
// the names the program gives tenses, directions, outcomes and grades; and times in the
// form the record writes them.
#pragma once

#include <array>
#include <ctime>
#include <string>

#include "base/cp437.h"
#include "record/record.h"
#include "record/record_read.h"

using RecordFields = std::array<std::string, kRecordColumnCount>;

inline std::string& field_of(RecordFields& fields, RecordColumn column) {
    return fields[static_cast<size_t>(column)];
}

// The fields joined by tabs, ended by LF.
inline std::string joined_line(const RecordFields& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) line += (i == 0 ? "" : "\t") + fields[i];
    return line + "\n";
}

// The record's first two lines: the format line and the columns' names.
inline std::string fixture_head() {
    RecordFields names;
    for (const RecordColumnInfo& c : kRecordColumns) field_of(names, c.column) = c.name;
    return std::string(kRecordFormatLine) + "\n" + joined_line(names);
}

// `when` as the record writes a start, in UTC: "2026-12-15T09:30:00+00:00".
inline std::string utc_iso(std::time_t when) {
    std::tm t{};
    gmtime_r(&when, &t);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S+00:00", &t);
    return text;
}

// A session line; every field but its start has a value of its own.
struct SessionFixture {
    std::string started;
    std::string items = std::string(kBuiltInItems);
    std::string tenses = "Present, Imperfect";
    Direction direction = Direction::active_to_rodizav;
    std::string blanks = "verb";
    int right = 180, wrong = 20, attempted = 20, perfect = 16;
    SessionGrades grades = {0, 1, 2, 1};
};

inline std::string line_of(const SessionFixture& s) {
    RecordFields f;
    field_of(f, RecordColumn::kind) = kRecordKinds[static_cast<size_t>(RecordKind::session)].name;
    field_of(f, RecordColumn::started) = s.started;
    field_of(f, RecordColumn::items) = s.items;
    field_of(f, RecordColumn::tenses) = s.tenses;
    field_of(f, RecordColumn::direction) = direction_name(s.direction);
    field_of(f, RecordColumn::blanks) = s.blanks;
    field_of(f, RecordColumn::right_keys) = std::to_string(s.right);
    field_of(f, RecordColumn::wrong_keys) = std::to_string(s.wrong);
    field_of(f, RecordColumn::total_keys) = std::to_string(s.right + s.wrong);
    field_of(f, RecordColumn::attempted) = std::to_string(s.attempted);
    field_of(f, RecordColumn::perfect_items) = std::to_string(s.perfect);
    field_of(f, RecordColumn::attempted_grade) = grade_field(s.grades.attempted);
    field_of(f, RecordColumn::keystroke_grade) = grade_field(s.grades.keystroke);
    field_of(f, RecordColumn::correct_grade) = grade_field(s.grades.totally_correct);
    field_of(f, RecordColumn::final_grade) = grade_field(s.grades.final_grade);
    return joined_line(f);
}

// A question line of the session started at `started`.
struct QuestionFixture {
    std::string started;
    std::string items = std::string(kBuiltInItems);
    int question = 1;
    int item = 1;
    std::string sentence = "Die Mutter kocht die Suppe.";  // UTF-8
    Tense tense = Tense::present;
    Direction direction = Direction::active_to_rodizav;
    int right = 10, wrong = 0;
    QuestionOutcome outcome = QuestionOutcome::perfect;
};

inline std::string line_of(const QuestionFixture& q) {
    RecordFields f;
    field_of(f, RecordColumn::kind) = kRecordKinds[static_cast<size_t>(RecordKind::question)].name;
    field_of(f, RecordColumn::started) = q.started;
    field_of(f, RecordColumn::items) = q.items;
    field_of(f, RecordColumn::direction) = direction_name(q.direction);
    field_of(f, RecordColumn::question) = std::to_string(q.question);
    field_of(f, RecordColumn::item) = std::to_string(q.item);
    field_of(f, RecordColumn::sentence) = q.sentence;
    field_of(f, RecordColumn::tense) = tense_info(q.tense).name;
    field_of(f, RecordColumn::right_keys) = std::to_string(q.right);
    field_of(f, RecordColumn::wrong_keys) = std::to_string(q.wrong);
    field_of(f, RecordColumn::total_keys) = std::to_string(q.right + q.wrong);
    field_of(f, RecordColumn::outcome) = kOutcomes[static_cast<size_t>(q.outcome)].name;
    return joined_line(f);
}
