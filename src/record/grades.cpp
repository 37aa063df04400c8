#include "record/grades.h"

#include "base/cp437.h"

namespace {

// A grade band: values from `from` upwards (up to the next band) get `grade`.
struct Band {
    int from;
    int grade;
};

// Items attempted. Nothing gives grade 4, and fewer than five items are not graded.
constexpr Band kAttemptedBands[] = {{20, 0}, {18, 1}, {15, 2}, {10, 3}, {kFewestGradedItems, 5}};
// Percentage of right keystrokes; 97 lies above grade 1's band, so it shares grade 0's.
constexpr Band kKeystrokeBands[] = {{97, 0}, {90, 1}, {80, 2}, {70, 3}, {60, 4}, {40, 5}, {0, 6}};
// Percentage of items answered without a wrong key.
constexpr Band kTotallyCorrectBands[] = {{95, 0}, {88, 1}, {75, 2}, {60, 3},
                                         {33, 4}, {16, 5}, {0, 6}};

// The first band from the top that `value` reaches; kNotGraded below the lowest.
template <size_t N>
int band_grade(const Band (&bands)[N], int value) {
    for (const Band& band : bands)
        if (value >= band.from) return band.grade;
    return kNotGraded;
}

// The whole part of 100 * part / whole.
int percentage(int part, int whole) {
    return static_cast<int>(100LL * part / whole);
}

const char* const kGradeWords[] = {
    "Ausgezeichnet! (A+)", "Sehr gut! (A)",   "Gut (B)",        "Befriedigend (C+)",
    "Ausreichend (C-)",    "Mangelhaft (D-)", "Ungenügend (F)", "",
};

}  // namespace

SessionGrades grade_session(int correct_keys, int total_keys, int perfect_items,
                            int question_number) {
    SessionGrades g;
    int attempted = question_number - 1;
    g.attempted = band_grade(kAttemptedBands, attempted);
    if (attempted >= kFewestGradedItems && total_keys != 0)
        g.keystroke = band_grade(kKeystrokeBands, percentage(correct_keys, total_keys));
    if (attempted >= kFewestGradedItems && perfect_items != 0)
        g.totally_correct = band_grade(kTotallyCorrectBands, percentage(perfect_items, attempted));
    if (g.attempted != kNotGraded && g.keystroke != kNotGraded && g.totally_correct != kNotGraded) {
        // The mean of the three, to the nearest grade: a third rounds down, two thirds up.
        g.final_grade = (g.attempted + g.keystroke + g.totally_correct + 1) / 3;
    }
    return g;
}

std::string grade_text(int grade) {
    if (grade < 0 || grade > kNotGraded) return "";
    return cp437(kGradeWords[grade]);
}
