#include "screens/results.h"

#include "base/cp437.h"
#include "ui/drill_frame.h"
#include "ui/overlay.h"

namespace {

struct ResultRow {
    int row;
    const char* label;
    int SessionGrades::*grade;
};

constexpr ResultRow kResultRows[] = {
    {12, "Number attempted: ", &SessionGrades::attempted},
    {14, "Keystroke score: ", &SessionGrades::keystroke},
    {16, "Totally correct score: ", &SessionGrades::totally_correct},
    {20, "Final Grade:", &SessionGrades::final_grade},
};

// Characters a note has, from column 12 to the frame's inner edge.
constexpr size_t kNoteWidth = 62;

}  // namespace

void show_results(Console& con, int correct_keys, int total_keys, int perfect_items,
                  int question_number, std::string_view record_note) {
    const SessionGrades grades =
        grade_session(correct_keys, total_keys, perfect_items, question_number);
    Overlay box(con, kDrillPage, kTopPage);
    set_color(con, ColorRole::frame);
    draw_frame(con, 7, 23, 2, 74, FrameLines::single);
    set_color(con, ColorRole::frame_text);
    locate(con, 9, 25);
    put_text(con, "Results of Practice Session");
    for (const ResultRow& r : kResultRows) {
        locate(con, r.row, 12);
        put_text(con, r.label);
        locate(con, r.row, 37);
        put_text(con, grade_text(grades.*r.grade));
    }
    locate(con, 18, 12);
    put_text(con, repeated(cp437("─"), 42));
    // The notes fill the box's last rows from the bottom up.
    int note_row = 22;
    if (!record_note.empty()) {
        locate(con, note_row--, 12);
        put_text(con, record_note.substr(0, kNoteWidth));
    }
    if (question_number - 1 < kFewestGradedItems) {
        // Four empty grade lines would look like a fault without a word why.
        locate(con, note_row, 12);
        put_text(con, "At least " + std::to_string(kFewestGradedItems) +
                          " items are needed for a grade.");
    }
    box.show();
    set_color(con, ColorRole::band_prompt);
    locate(con, 25, 30);
    put_text(con, "Press any key to continue");
    // A key typed before the box appeared (say, to cut short the last pause) must not
    // close it unseen.
    present(con);
    flush_keys(con);
    get_key(con);
}
