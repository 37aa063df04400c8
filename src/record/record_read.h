// Reading the learner's record: one line into a session or a question, the whole file
// streamed line by line in bounded memory, the summary that --history and the Progress
// page show, and the items a review session asks again. A line that cannot be read is
// skipped and counted; only a file that is not a record at all stops the reading.
#pragma once

#include <array>
#include <cstddef>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "record/record.h"

// The two directions, in the order of their values.
inline constexpr std::array<Direction, 2> kDirections = {Direction::active_to_rodizav,
                                                         Direction::rodizav_to_active};
constexpr int kDirectionCount = static_cast<int>(kDirections.size());

// A line longer than this is no line the program wrote (a line of the longest file name
// and sentence is under 1 KB): it is skipped without being held.
constexpr size_t kLongestRecordLine = 4096;

// The sessions a summary keeps, the days it sums the questions of, and the items it names.
constexpr int kSessionsSummed = 20;
constexpr int kDaysSummed = 30;
constexpr int kMostMissedItems = 10;
// Items a summary counts wrong keys for at most; a record of any size stays in bounds.
constexpr size_t kMostItemsCounted = 20000;

// The items a review asks again at most.
constexpr int kReviewItemsAtMost = 20;

// One line of the record, read.
struct RecordLine {
    RecordKind kind = RecordKind::session;
    SessionEntry session;        // a session line's fields; of a question line, started and items
    QuestionEntry question;      // a question line's fields
    std::time_t started_at = 0;  // `started` as a moment, its offset taken into account
};

// Reads one line of the record (without its line break; a CR at its end is dropped) into
// `line`: the fields in kRecordColumns' order, tab-separated, UTF-8. False for a line that
// is no session or question line, or has a field that cannot be read; `line` then holds
// no meaning. The items name stays UTF-8; the sentence becomes CP437.
bool parse_record_line(std::string_view text, RecordLine& line);

// `text`, ISO 8601 with seconds and an offset ("2026-12-15T09:30:00+01:00", or "Z"), as
// seconds since the epoch; nothing for any other text or an impossible date.
std::optional<std::time_t> parse_iso_time(std::string_view text);

// How the reading of a record went.
struct RecordRead {
    int error = 0;            // 0, or the errno of the failure (ENOENT: no record yet;
                              //   EISDIR: a folder; ENODEV: a pipe, socket or device)
    bool not_record = false;  // the file's first line is not kRecordFormatLine
    long long skipped = 0;    // lines that could not be read
};

// Whether the record was there and is one.
inline bool record_was_read(const RecordRead& read) {
    return read.error == 0 && !read.not_record;
}

// Reads the record `file` from its start, a chunk at a time, and hands each line that can
// be read to `each_line` in the file's order. Only a regular file is read; its first line
// must be kRecordFormatLine, unless it is empty (a record yet to begin, as the writer
// takes it). Header lines and blank lines are passed over; any other line that cannot be
// read is counted in `skipped`.
RecordRead read_record(const std::filesystem::path& file,
                       const std::function<void(const RecordLine&)>& each_line);

// The message for a record that could not be read ("Not a record file: passlog",
// "passlog is a folder, not a file"), naming it `shown_name`; empty when it was read or
// is not there.
std::string record_trouble(const RecordRead& read, std::string_view shown_name);

// The letter of a grade on the program's scale, "A+" to "F", as its text in the results
// box ends; "-" for kNotGraded.
std::string grade_letter(int grade);

// A share: `part` of `whole`.
struct Share {
    long long part = 0;
    long long whole = 0;
};

// The whole per cent of a share, or nothing when its whole is 0.
std::optional<int> percent(const Share& share);

// What the questions of one tense or one direction came to.
struct PracticeShares {
    Share right_keys;     // right keystrokes of all judged ones
    Share perfect_items;  // perfect items of those answered or shown
};

// An item and the wrong keys typed in it.
struct MissedItem {
    std::string items;     // the items it belongs to, UTF-8 ("built-in", "kueche.txt")
    int item = 0;          // its number there
    std::string sentence;  // its active sentence, CP437
    long long wrong_keys = 0;
};

// What --history and the Progress page show of a record.
struct RecordSummary {
    RecordRead read;
    // The last kSessionsSummed sessions, the oldest first, without their questions; a
    // session written again replaces its earlier line.
    std::vector<SessionEntry> sessions;
    // Over the questions of sessions started in the kDaysSummed days up to `now`:
    std::array<PracticeShares, kTenseCount> by_tense{};  // [tense_number - 1]
    std::array<PracticeShares, kDirectionCount> by_direction{};
    std::vector<MissedItem> most_missed;  // most wrong keys first, kMostMissedItems at most
};

// The shares of `tense` and of `direction` in a summary.
const PracticeShares& shares_of(const RecordSummary& summary, Tense tense);
const PracticeShares& shares_of(const RecordSummary& summary, Direction direction);

// Sums up the record `file` as it stands at `now`.
RecordSummary summarize_record(const std::filesystem::path& file, std::time_t now);

// An item to ask again, in the tense and direction in which it was missed.
struct ReviewItem {
    int item = 0;
    Tense tense = Tense::present;
    Direction direction = Direction::active_to_rodizav;
};

struct ReviewChoice {
    RecordRead read;
    std::vector<ReviewItem> items;  // the most recently missed first, kReviewItemsAtMost at most
};

// The items of `items_name` (record_items_name of the file drilled) whose last answered
// question in the record `file` had a wrong key or was shown: a question left with Esc
// decides only when it had a wrong key, and a perfect answer takes the item off the list.
// A line counts for item k only when its sentence is `active_sentences[k]` (CP437, as
// ContentTables::active_sentence holds it: index 0 unused, blank-padded), whichever
// spelling either is written in, so the items of an edited file are never taken for
// older ones.
ReviewChoice choose_review(const std::filesystem::path& file, std::string_view items_name,
                           const std::vector<std::string>& active_sentences);
