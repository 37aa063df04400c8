#include "record/record.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/cp437.h"
#include "base/errors.h"
#include "content/content.h"

RecordCalls record_calls = {::write};

namespace {

// A field as the file holds it: UTF-8 with no tab or line break, which would split it.
std::string field(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return out;
}

// The fields of one line, tab-separated and ended by LF.
std::string line_of(const std::array<std::string, kRecordColumnCount>& fields) {
    std::string line = field(fields.front());
    for (size_t i = 1; i < fields.size(); ++i) line += '\t' + field(fields[i]);
    return line + '\n';
}

std::string& at(std::array<std::string, kRecordColumnCount>& fields, RecordColumn column) {
    return fields[static_cast<size_t>(column)];
}

// `name` added to a field that lists names, separated by ", ".
void add_name(std::string& list, std::string_view name) {
    if (!list.empty()) list += ", ";
    list += name;
}

std::string tenses_field(const TenseSet& tenses) {
    std::string out;
    for (Tense t : kTenses)
        if (tenses[t]) add_name(out, tense_info(t).name);
    return out.empty() ? "none" : out;
}

std::string blanks_field(const BlankSet& blanks) {
    std::string out;
    for (int k = 0; k < kBlankKindCount; ++k)
        if (blanks[static_cast<BlankKind>(k)])
            add_name(out, blank_kind_name(static_cast<BlankKind>(k)));
    return out.empty() ? "none" : out;
}

std::string session_line(const SessionEntry& s) {
    std::array<std::string, kRecordColumnCount> f;
    at(f, RecordColumn::kind) = kRecordKinds[static_cast<size_t>(RecordKind::session)].name;
    at(f, RecordColumn::started) = s.started;
    at(f, RecordColumn::items) = s.items;
    at(f, RecordColumn::tenses) = tenses_field(s.tenses);
    at(f, RecordColumn::direction) = direction_name(s.direction);
    at(f, RecordColumn::blanks) = blanks_field(s.blanks);
    at(f, RecordColumn::right_keys) = std::to_string(s.right_keys);
    at(f, RecordColumn::wrong_keys) = std::to_string(s.total_keys - s.right_keys);
    at(f, RecordColumn::total_keys) = std::to_string(s.total_keys);
    at(f, RecordColumn::attempted) = std::to_string(s.attempted);
    at(f, RecordColumn::perfect_items) = std::to_string(s.perfect_items);
    at(f, RecordColumn::attempted_grade) = grade_field(s.grades.attempted);
    at(f, RecordColumn::keystroke_grade) = grade_field(s.grades.keystroke);
    at(f, RecordColumn::correct_grade) = grade_field(s.grades.totally_correct);
    at(f, RecordColumn::final_grade) = grade_field(s.grades.final_grade);
    return line_of(f);
}

std::string question_line(const SessionEntry& s, const QuestionEntry& q) {
    std::array<std::string, kRecordColumnCount> f;
    at(f, RecordColumn::kind) = kRecordKinds[static_cast<size_t>(RecordKind::question)].name;
    at(f, RecordColumn::started) = s.started;
    at(f, RecordColumn::items) = s.items;
    at(f, RecordColumn::direction) = direction_name(q.direction);
    at(f, RecordColumn::question) = std::to_string(q.question);
    at(f, RecordColumn::item) = std::to_string(q.item);
    at(f, RecordColumn::sentence) = utf8(sentence_text(q.sentence));
    at(f, RecordColumn::tense) = tense_info(q.tense).name;
    at(f, RecordColumn::right_keys) = std::to_string(q.right_keys);
    at(f, RecordColumn::wrong_keys) = std::to_string(q.wrong_keys);
    at(f, RecordColumn::total_keys) = std::to_string(q.right_keys + q.wrong_keys);
    at(f, RecordColumn::outcome) = kOutcomes[static_cast<size_t>(q.outcome)].name;
    return line_of(f);
}

// The results box's line for a record that could not be written.
std::string not_saved(int error) {
    std::string_view reason = kFileFaultTexts[static_cast<size_t>(write_fault(error))].before;
    if (reason.ends_with(": ")) reason.remove_suffix(2);
    return "Record not saved: " + std::string(reason);
}

std::string not_a_record(const std::filesystem::path& file) {
    return "Not a record file: " + shown_text(file.filename().string());
}

// Whether the open file `fd` starts with the record's first line.
bool starts_as_record(int fd) {
    char head[kRecordFormatLine.size() + 2];
    const ssize_t n = pread(fd, head, sizeof head, 0);
    if (n < static_cast<ssize_t>(kRecordFormatLine.size()) + 1) return false;
    const std::string_view start(head, static_cast<size_t>(n));
    if (!start.starts_with(kRecordFormatLine)) return false;
    const std::string_view rest = start.substr(kRecordFormatLine.size());
    return rest.starts_with("\n") || rest.starts_with("\r\n");
}

// Whether the file of `fd`, `size` bytes long, ends with a line break (or is empty).
bool ends_with_line_break(int fd, off_t size) {
    char last = '\n';
    return size == 0 || (pread(fd, &last, 1, size - 1) == 1 && last == '\n');
}

}  // namespace

std::string_view direction_name(Direction direction) {
    switch (direction) {
        case Direction::active_to_rodizav:
            return "active to passive";
        case Direction::rodizav_to_active:
            return "passive to active";
    }
    return "";
}

std::string_view blank_kind_name(BlankKind kind) {
    switch (kind) {
        case BlankKind::subject:
            return "subject";
        case BlankKind::verb:
            return "verb";
        case BlankKind::object:
            return "object";
    }
    return "";
}

std::string grade_field(int grade) {
    return grade == kNotGraded ? "no grade" : utf8(grade_text(grade));
}

std::string iso_local_time(std::time_t when, int millisecond) {
    std::tm local{};
    localtime_r(&when, &local);
    char time[32], zone[8];
    std::strftime(time, sizeof time, "%Y-%m-%dT%H:%M:%S", &local);
    std::strftime(zone, sizeof zone, "%z", &local);
    std::string out = time;
    if (millisecond >= 0 && millisecond <= 999) {
        const std::string digits = std::to_string(1000 + millisecond);
        out += "." + digits.substr(1);
    }
    // %z gives "+0100"; ISO 8601's extended form, which the date uses, writes "+01:00".
    std::string offset = zone;
    if (offset.size() == 5) offset.insert(3, ":");
    return out + offset;
}

std::string record_items_name(const std::filesystem::path& own_items_file) {
    if (own_items_file.empty()) return std::string(kBuiltInItems);
    const std::string name = own_items_file.filename().string();
    std::string out;
    for (size_t i = 0; i < name.size();) {
        const size_t start = i;
        const char32_t c = decode_utf8(name, i);
        if (c == 0xFFFD || is_invisible(c))
            out += '?';
        else
            out.append(name, start, i - start);
    }
    return out;
}

std::string record_head() {
    std::string header;
    for (const RecordColumnInfo& column : kRecordColumns) {
        if (!header.empty()) header += '\t';
        header += column.name;
    }
    return std::string(kRecordFormatLine) + '\n' + header + '\n';
}

std::string record_lines(const SessionEntry& session, size_t first_question) {
    std::string text = session_line(session);
    for (size_t i = first_question; i < session.questions.size(); ++i)
        text += question_line(session, session.questions[i]);
    return text;
}

std::optional<std::string> append_session(const SessionEntry& session, size_t first_question,
                                          const std::filesystem::path& file) {
    std::string text = record_lines(session, first_question);
    // No link is followed and no pipe waited on.
    constexpr int kOpen = O_RDWR | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = open(file.c_str(), kOpen | O_CREAT, 0666);
    if (fd < 0) {
        const int error = errno;
        if (error == ELOOP || error == EISDIR || error == ENXIO || error == ENODEV)
            return not_a_record(file);
        return not_saved(error);
    }
    // Programs drilling in the same folder take turns: each looks at the file's first
    // and last line and adds its lines while no other is writing.
    while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        const int error = errno;
        close(fd);
        return not_saved(error);
    }
    // An empty file is a record yet to begin: one just made, or one made empty.
    const bool empty = S_ISREG(st.st_mode) && st.st_size == 0;
    if (!S_ISREG(st.st_mode) || (!empty && !starts_as_record(fd))) {
        close(fd);
        return not_a_record(file);
    }
    if (empty)
        text = record_head() + text;
    else if (!ends_with_line_break(fd, st.st_size))
        text = '\n' + text;  // a line cut short before stays one damaged line, not two
    ssize_t n;
    do n = record_calls.write(fd, text.data(), text.size());
    while (n < 0 && errno == EINTR);
    int error = n < 0 ? errno : 0;
    if (n >= 0 && static_cast<size_t>(n) < text.size()) {
        error = ENOSPC;
        // Take back the part written, if no other program wrote after it.
        struct stat after {};
        if (n > 0 && fstat(fd, &after) == 0 && after.st_size >= n) {
            const off_t before = after.st_size - n;
            if (before == st.st_size) {
                // Nothing more to do if it fails: the reader skips a line cut short.
                if (ftruncate(fd, before) != 0) error = ENOSPC;
            }
        }
    }
    if (error == 0 && fsync(fd) != 0 && errno != EINVAL) error = errno;
    if (close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
    if (error != 0) return not_saved(error);
    return std::nullopt;
}
