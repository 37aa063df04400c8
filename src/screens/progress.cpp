#include "screens/progress.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "record/record_read.h"
#include "ui/drill_frame.h"
#include "ui/overlay.h"

namespace {

// The page's box: rows 2 to 24 across the whole width, so that nothing of the help menu's
// box shows beside it; its inside is columns 3 to 78.
constexpr int kProgressTop = 2, kProgressBottom = 24, kProgressFrameColumn = 1,
              kProgressFirstInner = 3, kProgressInner = 76;
constexpr int kTextColumn = 6;
constexpr std::string_view kProgressTitle = "Progress";

// The chart of final grades: a row per grade, the best at the top, and a column of two
// cells per session with a gap after it, the newest at the right.
constexpr int kChartCaptionRow = 5;
constexpr int kChartTopRow = 6;  // grade 0's row; the worst grade's is the chart's bottom
constexpr int kChartBottomRow = kChartTopRow + kNotGraded - 1;
constexpr int kChartFirstColumn = 10;
constexpr int kBarWidth = 2, kBarStep = 3;

// The bars of the tenses' right keystrokes, a row per tense.
constexpr int kTenseCaptionRow = 16;
constexpr int kFirstTenseRow = 17;
constexpr int kTenseBarColumn = 22, kTenseBarWidth = 50;
constexpr int kPercentColumn = 73;

// Where the page says why it shows no record, and the prompt under the box, where the
// Instructions have theirs.
constexpr int kTroubleRow = 10;
constexpr int kPromptRow = 25, kPromptColumn = 30;

static_assert(kChartFirstColumn + kSessionsSummed * kBarStep <=
                  kProgressFirstInner + kProgressInner,
              "every session's column fits in the box");
static_assert(kFirstTenseRow + kTenseCount <= kProgressBottom, "every tense's bar fits in the box");

void put_at(Console& con, int row, int col, std::string_view cp437_text) {
    locate(con, row, col);
    put_text(con, cp437_text);
}

// The chart's column of one session: a bar as tall as its final grade is good, or a
// marker on the bottom row for a session with no grade.
void draw_session_column(Console& con, int col, int grade) {
    if (grade == kNotGraded) {
        put_at(con, kChartBottomRow, col, repeated(cp437("·"), kBarWidth));
        return;
    }
    for (int row = kChartTopRow + grade; row <= kChartBottomRow; ++row)
        put_at(con, row, col, repeated(cp437("█"), kBarWidth));
}

void draw_grade_chart(Console& con, const std::vector<SessionEntry>& sessions) {
    set_color(con, ColorRole::frame_text);
    put_at(con, kChartCaptionRow, kTextColumn,
           "Final grade of the last " + std::to_string(kSessionsSummed) +
               " sessions, the newest on the right");
    for (int grade = 0; grade < kNotGraded; ++grade)
        put_at(con, kChartTopRow + grade, kTextColumn, grade_letter(grade));
    set_color(con, ColorRole::frame);
    const int width = kSessionsSummed * kBarStep - 1;
    put_at(con, kChartBottomRow + 1, kChartFirstColumn - 1, repeated(cp437("─"), width + 2));
    const int first_slot = kSessionsSummed - static_cast<int>(sessions.size());
    for (size_t i = 0; i < sessions.size(); ++i) {
        const int col = kChartFirstColumn + (first_slot + static_cast<int>(i)) * kBarStep;
        draw_session_column(con, col, sessions[i].grades.final_grade);
    }
    set_color(con, ColorRole::frame_text);
    put_at(con, kChartBottomRow + 2, kChartFirstColumn,
           repeated(cp437("·"), kBarWidth) + " a session with no grade");
}

void draw_tense_bars(Console& con, const RecordSummary& summary) {
    set_color(con, ColorRole::frame_text);
    put_at(con, kTenseCaptionRow, kTextColumn,
           "Right keystrokes in the last " + std::to_string(kDaysSummed) + " days, by tense");
    for (int i = 0; i < kTenseCount; ++i) {
        const Tense tense = kTenses[static_cast<size_t>(i)];
        const int row = kFirstTenseRow + i;
        set_color(con, ColorRole::frame_text);
        put_at(con, row, kTextColumn, tense_info(tense).list_label);
        const std::optional<int> p = percent(shares_of(summary, tense).right_keys);
        if (!p) {
            put_at(con, row, kTenseBarColumn, "no keystrokes");
            continue;
        }
        std::string number = std::to_string(*p) + "%";
        put_at(con, row, kPercentColumn + 4 - static_cast<int>(number.size()), number);
        const int filled = *p * kTenseBarWidth / 100;
        set_color(con, ColorRole::frame);
        put_at(con, row, kTenseBarColumn,
               repeated(cp437("█"), filled) + repeated(cp437("░"), kTenseBarWidth - filled));
    }
}

// The lines the page shows for a record it cannot show: none there yet, or no record.
std::vector<std::string> trouble_lines(const RecordRead& read,
                                       const std::filesystem::path& record_file) {
    const std::string name = shown_text(record_file.filename().string());
    if (read.error == ENOENT)
        return {"No record yet: " + name, "",
                "A record starts with a finished session: when its results box",
                "appears, the session is added to " + name + " in this folder."};
    return {record_trouble(read, name)};
}

}  // namespace

void show_progress(Console& con, const std::filesystem::path& record_file, std::time_t now) {
    const RecordSummary summary = summarize_record(record_file, now);
    Overlay page(con, kPopupPage, kTopPage);
    set_color(con, ColorRole::frame);
    draw_frame(con, kProgressTop, kProgressBottom, kProgressFrameColumn, kProgressInner,
               FrameLines::single);
    set_color(con, ColorRole::frame_text);
    put_at(con, kProgressTop + 1,
           kProgressFirstInner + (kProgressInner - static_cast<int>(kProgressTitle.size())) / 2,
           kProgressTitle);
    if (record_was_read(summary.read)) {
        draw_grade_chart(con, summary.sessions);
        draw_tense_bars(con, summary);
    } else {
        int row = kTroubleRow;
        for (const std::string& line : trouble_lines(summary.read, record_file))
            put_at(con, row++, kTextColumn, cp437(line));
    }
    page.show();
    set_color(con, ColorRole::band_prompt);
    put_at(con, kPromptRow, kPromptColumn, "Press any key to continue");
    wait_key(con, 0);
}
