// The grades of a session: three from its counters and a final one from those three.
#pragma once

#include <string>

// Grade numbers 0 ("Ausgezeichnet! (A+)") to 6 ("Ungenügend (F)"); 7 is not graded.
constexpr int kNotGraded = 7;
// A session with fewer items attempted gets no grade at all.
constexpr int kFewestGradedItems = 5;

struct SessionGrades {
    int attempted = kNotGraded;        // grade of the number of items attempted
    int keystroke = kNotGraded;        // grade of the share of right keystrokes
    int totally_correct = kNotGraded;  // grade of the share of items without a wrong key
    int final_grade = kNotGraded;      // rounded mean of the three, when all are graded
};

// Grades a session from its counters; question_number is 21 after the twentieth question.
SessionGrades grade_session(int correct_keys, int total_keys, int perfect_items,
                            int question_number);

// The German school-grade text of a grade number (CP437); empty for kNotGraded.
std::string grade_text(int grade);
