/*
 * Turns the practice record's text back into checked entries and derives two things from them: a
 * summary of sessions, key shares and most missed items, and a list of items worth practising
 * again. read_record cuts the file into lines, parse_record_line checks and decodes each, and a
 * callback receives those that pass; summarize_record feeds a Summer that way, while choose_review
 * tracks the latest result of each item. One RecordLine is reused for the whole file, so a
 * callback must copy what it wants to keep. Lines arrive in file order, and both results rely on
 * it: a later line overrides an earlier one about the same session or question.
 */
#include "record/record_read.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <deque>
#include <unordered_map>
#include <utility>

#include "base/cp437.h"
#include "base/errors.h"
#include "content/content.h"
#include "content/spelling.h"
#include "files/file_start.h"

namespace {

// What the record's lists are joined with: "Present, Future", "subject, verb".
constexpr std::string_view kListSeparator = ", ";
// The field of a list with nothing in it.
constexpr std::string_view kNoneField = "none";
// A chunk of the file read at a time.
constexpr size_t kChunkSize = 64 * 1024;
constexpr std::time_t kSecondsPerDay = 24 * 60 * 60;

using Fields = std::array<std::string_view, kRecordColumnCount>;

// The enumerator is the index; this holds because record.h asserts that the columns stand in enum
// order.
std::string_view at(const Fields& fields, RecordColumn column) {
    return fields[static_cast<size_t>(column)];
}

// Splits a line at its tabs; false unless it has one field per column.
bool split_at_tabs(std::string_view text, Fields& fields) {
    size_t count = 0;
    for (;;) {
        const size_t tab = text.find('\t');
        // Checked before the write, so a line with one field too many is refused instead of
        // running past the array. With 20 columns, exactly 19 tabs pass.
        if (count == fields.size()) return false;
        // With no tab left, `tab` is npos and substr takes the whole rest: the last field.
        fields[count++] = text.substr(0, tab);
        if (tab == std::string_view::npos) break;
        text.remove_prefix(tab + 1);
    }
    return count == fields.size();
}

// A count as the record writes it: decimal digits only, no sign, no blank.
bool read_count(std::string_view field, int& value) {
    // Nine digits at most keep a count within 999,999,999, so adding two of them (at most
    // 1,999,999,998) still fits a 32-bit int. read_keys and read_session depend on this when they
    // add right and wrong keys.
    if (field.empty() || field.size() > 9) return false;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // from_chars stops quietly at the first character that is no digit, so "12a" would pass as 12
    // without the check on `end`. By then `value` may already be overwritten; use it only when the
    // result is true.
    return error == std::errc() && end == field.data() + field.size() && field.front() != '-' &&
           field.front() != '+';
}

// Matches the exact name the writer takes from the same table, so a renamed tense makes older
// lines unreadable. `tense` is left alone when nothing matches; the lookups below work the same
// way.
bool read_tense(std::string_view field, Tense& tense) {
    for (Tense t : kTenses) {
        if (tense_info(t).name == field) {
            tense = t;
            return true;
        }
    }
    return false;
}

bool read_direction(std::string_view field, Direction& direction) {
    for (Direction d : kDirections) {
        if (direction_name(d) == field) {
            direction = d;
            return true;
        }
    }
    return false;
}

bool read_blank_kind(std::string_view field, BlankKind& kind) {
    for (int k = 0; k < kBlankKindCount; ++k) {
        if (blank_kind_name(static_cast<BlankKind>(k)) == field) {
            kind = static_cast<BlankKind>(k);
            return true;
        }
    }
    return false;
}

bool read_outcome(std::string_view field, QuestionOutcome& outcome) {
    for (const OutcomeInfo& info : kOutcomes) {
        if (info.name == field) {
            outcome = info.outcome;
            return true;
        }
    }
    return false;
}

bool read_kind(std::string_view field, RecordKind& kind) {
    for (const RecordKindInfo& info : kRecordKinds) {
        if (info.name == field) {
            kind = info.kind;
            return true;
        }
    }
    return false;
}

// A grade's field, from "no grade" (kNotGraded) through the seven grade texts.
bool read_grade(std::string_view field, int& grade) {
    // The fields are made once: every session line has four of them.
    static const std::array<std::string, kNotGraded + 1> kFields = [] {
        std::array<std::string, kNotGraded + 1> fields;
        for (int g = 0; g <= kNotGraded; ++g) fields[static_cast<size_t>(g)] = grade_field(g);
        return fields;
    }();
    // Compares with the very texts grade_field writes, so reading and writing cannot drift apart.
    // The loop includes kNotGraded, whose text is "no grade".
    for (int g = 0; g <= kNotGraded; ++g) {
        if (kFields[static_cast<size_t>(g)] == field) {
            grade = g;
            return true;
        }
    }
    return false;
}

// A list field: "none", or names joined by ", ", each of which `read_one` knows.
template <typename Read>
bool read_list(std::string_view field, Read read_one) {
    if (field == kNoneField) return true;
    // An empty list is written as "none", so an empty field means a damaged line.
    if (field.empty()) return false;
    for (;;) {
        // The separator is the comma with its blank: "Present, Future" gives two names, while
        // "Present,Future" is looked up as one name.
        const size_t end = field.find(kListSeparator);
        if (!read_one(field.substr(0, end))) return false;
        if (end == std::string_view::npos) return true;
        field.remove_prefix(end + kListSeparator.size());
    }
}

bool read_tenses(std::string_view field, TenseSet& tenses) {
    // The set belongs to a line object that is used again and again; without clearing it, tenses
    // of an earlier session would stay switched on.
    tenses.on.fill(false);
    return read_list(field, [&](std::string_view name) {
        Tense t{};
        if (!read_tense(name, t)) return false;
        tenses[t] = true;
        return true;
    });
}

bool read_blanks(std::string_view field, BlankSet& blanks) {
    // Cleared for the same reason as the tenses: "none" must leave no kind set from the line
    // before.
    blanks.on.fill(false);
    return read_list(field, [&](std::string_view name) {
        BlankKind k{};
        if (!read_blank_kind(name, k)) return false;
        blanks[k] = true;
        return true;
    });
}

// Right, wrong and total keys that agree with one another.
bool read_keys(const Fields& f, int& right, int& wrong) {
    // The total is redundant on purpose here: 40 right and 3 wrong with a total of 44 marks the
    // line as damaged.
    int total = 0;
    return read_count(at(f, RecordColumn::right_keys), right) &&
           read_count(at(f, RecordColumn::wrong_keys), wrong) &&
           read_count(at(f, RecordColumn::total_keys), total) && right + wrong == total;
}

// Fills the settings, counters and grades of a session line. The grades are taken as written, not
// worked out again from the counters. A false result can leave `s` partly overwritten, so it must
// not be used then.
bool read_session(const Fields& f, SessionEntry& s) {
    int wrong = 0;
    if (!read_tenses(at(f, RecordColumn::tenses), s.tenses) ||
        !read_direction(at(f, RecordColumn::direction), s.direction) ||
        !read_blanks(at(f, RecordColumn::blanks), s.blanks) || !read_keys(f, s.right_keys, wrong) ||
        !read_count(at(f, RecordColumn::attempted), s.attempted) ||
        !read_count(at(f, RecordColumn::perfect_items), s.perfect_items) ||
        s.perfect_items > s.attempted)
        return false;
    // read_keys has already found this sum equal to the total field.
    s.total_keys = s.right_keys + wrong;
    return read_grade(at(f, RecordColumn::attempted_grade), s.grades.attempted) &&
           read_grade(at(f, RecordColumn::keystroke_grade), s.grades.keystroke) &&
           read_grade(at(f, RecordColumn::correct_grade), s.grades.totally_correct) &&
           read_grade(at(f, RecordColumn::final_grade), s.grades.final_grade);
}

// Each range check stands after the read of its value, and || stops at the first failure, so no
// check looks at a number that was not read. The lower bound of 1 on the item also lets
// choose_review use it as an index and keep index 0 free.
bool read_question(const Fields& f, QuestionEntry& q) {
    const std::string_view sentence = at(f, RecordColumn::sentence);
    if (!read_direction(at(f, RecordColumn::direction), q.direction) ||
        !read_count(at(f, RecordColumn::question), q.question) || q.question < 1 ||
        !read_count(at(f, RecordColumn::item), q.item) || q.item < 1 || q.item > kMaxItems ||
        sentence.empty() || !read_tense(at(f, RecordColumn::tense), q.tense) ||
        !read_keys(f, q.right_keys, q.wrong_keys) ||
        !read_outcome(at(f, RecordColumn::outcome), q.outcome))
        return false;
    // An answer is perfect exactly when it had no wrong key.
    if (q.outcome == QuestionOutcome::perfect && q.wrong_keys != 0) return false;
    // "shown" and "left" say nothing about wrong keys, so those two outcomes pass with or without
    // them.
    if (q.outcome == QuestionOutcome::wrong_keys && q.wrong_keys == 0) return false;
    // The file holds UTF-8 while entries carry CP437, the reverse of what question_line does when
    // writing.
    q.sentence = cp437(sentence);
    return true;
}

// The digits of `text` from `from` on, `count` of them, as a number.
bool digits(std::string_view text, size_t from, size_t count, int& value) {
    // Keeps the loop inside the text, so callers may ask for digits past its end and simply get
    // false.
    if (from + count > text.size()) return false;
    value = 0;
    for (size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
long long days_from_civil(int year, int month, int day) {
    // Years are counted from March, which puts 29 February at the very end of a year: January and
    // February belong to the year before.
    const int y = year - (month <= 2 ? 1 : 0);
    // Groups of 400 years, rounded down for negative years too; plain division would round towards
    // zero.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int year_of_era = y - era * 400;
    // Months run from March as 0 to February as 11, and (153 * m + 2) / 5 is the number of days
    // before month m: 0 for March, 31 for April, 275 for December. So 15 December is day 275 + 14
    // = 289.
    const int day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    // 400 years have 146097 days, and 719468 days lie between 1 March of year 0 and 1970-01-01.
    // For 2026-12-15: 5 * 146097 + 9785 - 719468 = 20802.
    return static_cast<long long>(era) * 146097 + day_of_era - 719468;
}

// `month` must be 1 to 12, since it indexes the table; parse_iso_time checks that first. 2000 is a
// leap year, 1900 is not.
int days_in_month(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

// Gives the moment in UTC seconds, or nothing if any part is malformed or out of range. The local
// time zone of the machine plays no part, as the text carries its own offset.
std::optional<std::time_t> parse_iso_time(std::string_view text) {
    // "2026-12-15T09:30:00", perhaps ".123", then "Z" or "+01:00".
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // Twenty characters are the shortest valid form, the 19 of date and time plus "Z". Testing the
    // size first makes the fixed positions, and text[19] below, readable.
    if (text.size() < 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':' || !digits(text, 0, 4, year) ||
        !digits(text, 5, 2, month) || !digits(text, 8, 2, day) || !digits(text, 11, 2, hour) ||
        !digits(text, 14, 2, minute) || !digits(text, 17, 2, second))
        return std::nullopt;
    // The month is tested before days_in_month uses it as an index. Second 60 is let through for
    // leap seconds and counts as the first second of the next minute.
    if (month < 1 || month > 12 || day < 1 || day > days_in_month(year, month) || hour > 23 ||
        minute > 59 || second > 60)
        return std::nullopt;
    // A fraction of the second, which a session's start carries, changes no second.
    size_t zone_start = 19;
    if (text[19] == '.') {
        // Steps over the point, then over the digits after it, and stops at the zone or at the end
        // of the text.
        while (++zone_start < text.size() && text[zone_start] >= '0' && text[zone_start] <= '9') {
        }
        // Still at 20 means a point with no digit after it.
        if (zone_start == 20) return std::nullopt;
    }
    const std::string_view zone = text.substr(zone_start);
    int offset = 0;
    if (zone != "Z") {
        int offset_hours = 0, offset_minutes = 0;
        if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':' ||
            !digits(zone, 1, 2, offset_hours) || !digits(zone, 4, 2, offset_minutes) ||
            offset_hours > 23 || offset_minutes > 59)
            return std::nullopt;
        // Seconds east of UTC: "+01:00" gives 3600, "-05:30" gives -19800.
        offset = (offset_hours * 60 + offset_minutes) * 60 * (zone[0] == '-' ? -1 : 1);
    }
    const long long seconds =
        days_from_civil(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
    // Local time minus its offset is UTC: 09:30 at "+01:00" is 08:30 UTC.
    return static_cast<std::time_t>(seconds - offset);
}

// `line` is both input and output: its last start is kept between calls to save parsing the time
// again. For a question line only `started` and `items` of the session are set; its counters,
// settings and grades are left over from an earlier line. After false, the contents are a mix and
// must not be used.
bool parse_record_line(std::string_view text, RecordLine& line) {
    if (text.ends_with('\r')) text.remove_suffix(1);
    Fields f;
    if (!split_at_tabs(text, f) || !read_kind(at(f, RecordColumn::kind), line.kind)) return false;
    const std::string_view started = at(f, RecordColumn::started);
    const std::string_view items = at(f, RecordColumn::items);
    // Question lines of one session repeat its start: it is read once.
    if (started != line.session.started || started.empty()) {
        // An empty start gets here even when the stored one is empty too, as in a fresh
        // RecordLine, and is refused by the parser.
        const std::optional<std::time_t> at_time = parse_iso_time(started);
        if (!at_time) return false;
        line.started_at = *at_time;
        // Text and time change together and only after a successful parse; otherwise a later line
        // with the same start would be paired with the wrong time.
        line.session.started.assign(started);
    }
    if (items.empty()) return false;
    line.session.items.assign(items);
    switch (line.kind) {
        case RecordKind::session:
            return read_session(f, line.session);
        case RecordKind::question:
            return read_question(f, line.question);
    }
    return false;
}

namespace {

// Whether a line is the header that names the columns.
bool is_header_line(std::string_view text) {
    // The tab is part of the test, so only the whole first name counts. No session or question
    // line begins with this name, so none is mistaken for a header.
    return text.starts_with(kRecordColumns[0].name) &&
           text.substr(kRecordColumns[0].name.size()).starts_with('\t');
}

// Cuts the bytes of a file into lines, holding at most one line of kLongestRecordLine
// bytes between chunks; a longer line is dropped as it goes and reported as skipped.
class LineCutter {
  public:
    // `each` gets every line without its LF; returns false to stop.
    explicit LineCutter(std::function<bool(std::string_view)> each) : each_(std::move(each)) {}

    // Cuts a chunk; false once `each` asked to stop.
    bool add(std::string_view chunk) {
        while (!stopped_) {
            const size_t end = chunk.find('\n');
            const std::string_view piece = chunk.substr(0, end);
            if (end == std::string_view::npos) {
                // No LF yet: the piece waits for the next chunk.
                hold(piece);
                break;
            }
            // A line lying wholly within the chunk goes out as a view, without a copy. `each` may
            // use that view only during the call, since the chunk's buffer is filled anew
            // afterwards.
            if (carry_.empty() && !overlong_ && piece.size() <= kLongestRecordLine) {
                stopped_ = !each_(piece);
            } else {
                // The line began in an earlier chunk or is too long by itself; hold decides which,
                // and finish_line hands it out or counts it.
                hold(piece);
                finish_line();
            }
            chunk.remove_prefix(end + 1);
        }
        return !stopped_;
    }

    // The end of the file: a last line without its LF is a line too.
    void finish() {
        // Nothing is handed out once `each` has asked to stop, and a file ending in LF yields no
        // extra empty line.
        if (!stopped_ && (overlong_ || !carry_.empty())) finish_line();
    }

    // Complete only after finish, which may add the last line to it.
    long long overlong_lines = 0;

  private:
    void hold(std::string_view piece) {
        if (overlong_) return;
        // Tested before appending, so carry_ never grows past the bound. A line of exactly
        // kLongestRecordLine bytes is still accepted.
        if (carry_.size() + piece.size() > kLongestRecordLine) {
            overlong_ = true;
            // The start already held is dropped too: an overlong line is skipped whole, never
            // passed on shortened.
            carry_.clear();
            return;
        }
        carry_.append(piece);
    }

    void finish_line() {
        if (overlong_)
            ++overlong_lines;
        else
            stopped_ = !each_(carry_);
        // Both are reset whatever became of the line, so that an overlong line does not swallow
        // the next one.
        overlong_ = false;
        carry_.clear();
    }

    std::function<bool(std::string_view)> each_;
    std::string carry_;      // the start of a line that goes on in the next chunk
    bool overlong_ = false;  // the line being cut is past the bound
    bool stopped_ = false;
};

}  // namespace

RecordRead read_record(const std::filesystem::path& file,
                       const std::function<void(const RecordLine&)>& each_line) {
    RecordRead read;
    const int fd = open_regular_file(file, read.error);
    if (fd < 0) return read;
    // Lives across all lines, so that parse_record_line can recognise a repeated start.
    RecordLine line;
    bool first = true;
    LineCutter cutter([&](std::string_view text) {
        if (text.ends_with('\r')) text.remove_suffix(1);
        if (first) {
            first = false;
            // Only the first line decides whether this is a record. If it differs, false stops the
            // cutter and no entry reaches `each_line`.
            read.not_record = text != kRecordFormatLine;
            return !read.not_record;
        }
        // Empty lines and headers are neither entries nor damage, so they do not add to `skipped`.
        if (text.empty() || is_header_line(text)) return true;
        if (parse_record_line(text, line))
            each_line(line);
        else
            ++read.skipped;
        // A damaged line does not end the reading; the lines after it still count.
        return true;
    });
    std::string chunk(kChunkSize, '\0');
    for (;;) {
        const ssize_t n = ::read(fd, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Entries handed out before the failure stay handed out; the caller learns of the
            // failure through `read.error`.
            read.error = errno;
            break;
        }
        if (n == 0 || !cutter.add(std::string_view(chunk.data(), static_cast<size_t>(n)))) break;
    }
    ::close(fd);
    // Must come before the count of overlong lines is taken, as the last line without LF may be
    // one of them.
    cutter.finish();
    read.skipped += cutter.overlong_lines;
    return read;
}

std::string record_trouble(const RecordRead& read, std::string_view shown_name) {
    if (read.not_record) return "Not a record file: " + std::string(shown_name);
    // A file that does not exist is no trouble: it is a record not yet begun.
    if (read.error == 0 || read.error == ENOENT) return "";
    return fault_message(read_fault(read.error), std::string(shown_name));
}

std::string grade_letter(int grade) {
    const std::string text = grade_text(grade);
    const size_t open = text.rfind('(');
    const size_t close = text.rfind(')');
    // The text for kNotGraded is empty and has no brackets, so it becomes "-"; "Sehr gut! (A)"
    // becomes "A".
    if (open == std::string::npos || close == std::string::npos || close < open) return "-";
    return text.substr(open + 1, close - open - 1);
}

std::optional<int> percent(const Share& share) {
    if (share.whole <= 0) return std::nullopt;
    // Rounded down: 2 of 3 gives 66. So 100 appears only when nothing was missed.
    return static_cast<int>(100 * share.part / share.whole);
}

const PracticeShares& shares_of(const RecordSummary& summary, Tense tense) {
    // tense_number counts from 1, the table from 0. The reference points into `summary` and lasts
    // no longer than it does.
    return summary.by_tense[static_cast<size_t>(tense_number(tense) - 1)];
}

const PracticeShares& shares_of(const RecordSummary& summary, Direction direction) {
    return summary.by_direction[static_cast<size_t>(direction)];
}

namespace {

// The sums of a summary, line by line.
class Summer {
  public:
    Summer(RecordSummary& summary, std::time_t now)
        : summary_(summary), window_start_(now - kDaysSummed * kSecondsPerDay) {}

    // Takes lines in file order. The window of days limits questions only; sessions are limited by
    // their number instead, so an old session can be listed while its questions no longer count.
    void add(const RecordLine& line) {
        switch (line.kind) {
            case RecordKind::session:
                add_session(line.session);
                break;
            case RecordKind::question:
                if (line.started_at >= window_start_) add_question(line);
                break;
        }
    }

    void finish() {
        // No later line can replace these any more, so they count as they stand. This has to
        // happen before missed_ is emptied below, or their wrong keys would be lost from the list.
        for (const Pending& p : pending_left_) count(p.items, p.question);
        pending_left_.clear();
        summary_.sessions.assign(sessions_.begin(), sessions_.end());
        std::vector<MissedItem> missed;
        missed.reserve(missed_.size());
        for (auto& [key, item] : missed_) missed.push_back(std::move(item));
        const auto more_missed = [](const MissedItem& a, const MissedItem& b) {
            // Most wrong keys first. The further comparisons settle ties, so the list does not
            // depend on the arbitrary order of the hash map.
            if (a.wrong_keys != b.wrong_keys) return a.wrong_keys > b.wrong_keys;
            if (a.items != b.items) return a.items < b.items;
            if (a.item != b.item) return a.item < b.item;
            return a.sentence < b.sentence;
        };
        const size_t shown = std::min(missed.size(), static_cast<size_t>(kMostMissedItems));
        // Sorts only as many as are kept; the rest stay unordered and are cut off.
        std::partial_sort(missed.begin(), missed.begin() + static_cast<std::ptrdiff_t>(shown),
                          missed.end(), more_missed);
        missed.resize(shown);
        summary_.most_missed = std::move(missed);
    }

  private:
    // A question left with Esc, held back: if its session went on, the same question was
    // written again with all its keys, and that later line counts in its place.
    struct Pending {
        std::string started;
        std::string items;
        QuestionEntry question;
    };
    // Left questions held back at most: the same question follows within its session's
    // next write, long before this many other sessions were left with Esc.
    static constexpr size_t kPendingAtMost = 16;

    void add_session(const SessionEntry& s) {
        for (SessionEntry& kept : sessions_) {
            // The same start and items mean a session written again after it went on. Its later
            // line holds the counters so far, so it replaces the earlier one instead of being
            // added to it.
            if (kept.started == s.started && kept.items == s.items) {
                kept = s;
                return;
            }
        }
        sessions_.push_back(s);
        // Drops the oldest, so the list stays at the last kSessionsSummed sessions however long
        // the file is.
        if (sessions_.size() > static_cast<size_t>(kSessionsSummed)) sessions_.pop_front();
    }

    void add_question(const RecordLine& line) {
        const QuestionEntry& q = line.question;
        // Any later line for the same question replaces the one held back. Left with 3 right and 1
        // wrong key, then finished with 10 and 2, it counts as 10 and 2, not 13 and 3. If it is
        // left once more, the new line is held back in turn.
        std::erase_if(pending_left_, [&](const Pending& p) {
            return p.question.question == q.question && p.started == line.session.started &&
                   p.items == line.session.items;
        });
        if (q.outcome != QuestionOutcome::left) {
            count(line.session.items, q);
            return;
        }
        // When full, the oldest is taken as final and counted, which makes room for the new one.
        if (pending_left_.size() == kPendingAtMost) {
            count(pending_left_.front().items, pending_left_.front().question);
            pending_left_.pop_front();
        }
        pending_left_.push_back({line.session.started, line.session.items, q});
    }

    void count(const std::string& items, const QuestionEntry& q) {
        // Each question counts twice, once under its tense and once under its direction, so the
        // two tables must not be added together.
        for (PracticeShares* shares :
             {&summary_.by_tense[static_cast<size_t>(tense_number(q.tense) - 1)],
              &summary_.by_direction[static_cast<size_t>(q.direction)]}) {
            // Keys count even for a question that was left; only the item counts below leave it
            // out.
            shares->right_keys.part += q.right_keys;
            shares->right_keys.whole += q.right_keys + q.wrong_keys;
            // A question left with Esc was neither answered nor shown: it is no item.
            if (q.outcome == QuestionOutcome::left) continue;
            shares->perfect_items.whole += 1;
            if (q.outcome == QuestionOutcome::perfect) shares->perfect_items.part += 1;
        }
        if (q.wrong_keys == 0) return;
        // Tabs keep the parts apart: fields were split at tabs, so a file name cannot contain one
        // and two different items cannot share a key. The sentence belongs to the key because a
        // teacher's file may later hold another sentence under the same number.
        key_.assign(items);
        key_ += '\t';
        key_ += std::to_string(q.item);
        key_ += '\t';
        key_ += q.sentence;
        auto found = missed_.find(key_);
        if (found == missed_.end()) {
            // Bounds the memory: once full, new items are ignored, while those already known go on
            // adding up.
            if (missed_.size() >= kMostItemsCounted) return;
            found = missed_.emplace(key_, MissedItem{items, q.item, q.sentence, 0}).first;
        }
        found->second.wrong_keys += q.wrong_keys;
    }

    RecordSummary& summary_;
    std::time_t window_start_;
    std::deque<SessionEntry> sessions_;
    std::deque<Pending> pending_left_;
    std::unordered_map<std::string, MissedItem> missed_;  // by items, item and sentence
    std::string key_;                                     // the key being looked up
};

// A sentence as review compares it: in the current spelling, without trailing blanks.
std::string compared_sentence(std::string_view sentence) {
    return current_spelling(sentence_text(sentence));
}

}  // namespace

RecordSummary summarize_record(const std::filesystem::path& file, std::time_t now) {
    RecordSummary summary;
    // Holds a reference to `summary` and writes the shares while lines come in; the sessions and
    // the missed items appear only with finish.
    Summer summer(summary, now);
    summary.read = read_record(file, [&](const RecordLine& line) { summer.add(line); });
    summer.finish();
    return summary;
}

ReviewChoice choose_review(const std::filesystem::path& file, std::string_view items_name,
                           const std::vector<std::string>& active_sentences) {
    // Converted once up front, as the comparison may run for every question line of the file. The
    // index is the item's number; index 0 is never chosen.
    std::vector<std::string> sentences;
    sentences.reserve(active_sentences.size());
    for (const std::string& s : active_sentences) sentences.push_back(compared_sentence(s));
    // For each item: the line that last put it on the list (0: it is not on it), and the
    // tense and direction of that line.
    struct Missed {
        long long line = 0;
        Tense tense = Tense::present;
        Direction direction = Direction::active_to_rodizav;
    };
    std::vector<Missed> missed(sentences.size());
    // Counts the entries received, not the file's lines; only their order matters. It is raised
    // before use, so the first is 1 and 0 stays free to mean "not on the list".
    long long line_number = 0;
    ReviewChoice choice;
    choice.read = read_record(file, [&](const RecordLine& line) {
        ++line_number;
        const QuestionEntry& q = line.question;
        if (line.kind != RecordKind::question || line.session.items != items_name ||
            q.item >= static_cast<int>(sentences.size()))
            return;
        const auto k = static_cast<size_t>(q.item);
        // The plain comparison comes first and usually saves the conversion. If both differ, the
        // item's text has changed since, and the old result says nothing about the present
        // sentence.
        if (sentence_text(q.sentence) != sentence_text(active_sentences[k]) &&
            compared_sentence(q.sentence) != sentences[k])
            return;
        switch (q.outcome) {
            case QuestionOutcome::perfect:
                // A perfect answer clears all earlier misses of the item; a later miss puts it
                // back.
                missed[k].line = 0;
                return;
            case QuestionOutcome::left:
                // Left without a wrong key proves nothing either way, so the item's earlier state
                // stands.
                if (q.wrong_keys == 0) return;
                break;
            case QuestionOutcome::wrong_keys:
            case QuestionOutcome::shown:
                break;
        }
        // The latest miss wins. Missed at entry 5, perfect at 9 and wrong at 12, the item is
        // listed with 12 and the tense and direction asked then.
        missed[k] = {line_number, q.tense, q.direction};
    });
    std::vector<std::pair<long long, int>> order;  // (line, item)
    for (size_t k = 1; k < missed.size(); ++k)
        if (missed[k].line != 0) order.emplace_back(missed[k].line, static_cast<int>(k));
    // Sorting through reverse iterators puts the highest line first, so the latest misses lead and
    // the cut below drops the oldest.
    std::sort(order.rbegin(), order.rend());
    if (order.size() > static_cast<size_t>(kReviewItemsAtMost)) order.resize(kReviewItemsAtMost);
    for (const auto& [line, item] : order) {
        const Missed& m = missed[static_cast<size_t>(item)];
        choice.items.push_back({item, m.tense, m.direction});
    }
    return choice;
}
