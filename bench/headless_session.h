// What a learner-like session does, question by question, and that session run headless:
// the whole program in-process on the scripted back-end, no terminal.
#pragma once

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/errors.h"
#include "console/scripted_backend.h"
#include "session/driver.h"
#include "session/question.h"

// The plan of question q (1..20): a tense change in some, a pop-up opened and closed in
// others, one wrong letter in every third; every other letter right.
inline bool plans_tense_change(int q) {
    return q % 4 == 2;
}
inline int planned_popup(int q) {  // 0 none, 2 the dictionary (F2), 4 the verb forms (F4)
    return q % 5 == 3 ? 2 : q % 5 == 4 ? 4 : 0;
}
inline bool plans_wrong_letter(int q) {
    return q % 3 == 1;
}
// Where the wrong letter goes: before the answer's second letter.
inline size_t wrong_letter_at(const std::string& letters) {
    return std::min<size_t>(1, letters.size() - 1);
}
// A letter (CP437) that is not `right`.
inline char wrong_letter(char right) {
    for (char c : {'q', 'x', 'j'})
        if (c != right && c != right + ('a' - 'A')) return c;
    return 'y';
}

// The letters of the blanks of the question shown.
inline std::string answer_letters(const Program& p) {
    const Sentence& s = sentence_of(p.words, blanked_voice(p.question.direction));
    std::string letters;
    for (int b = 1; b <= s.blank_count; ++b) letters += s.blanks[b];
    return letters;
}

inline double process_cpu_now() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// CPU seconds of one headless session with the settings in `dir`, from the first key to
// the results, with the learner's plan.
inline double one_headless_session(const std::filesystem::path& dir) {
    ScriptedBackend backend(parse_keys("x"));
    Console con;
    con.backend = &backend;
    Program p(con, dir);
    int question = 0;  // the question the plan has reached
    int step = 0;      // 0 tense change, 1 pop-up, 2 answer, 3 done
    double start = 0;
    backend.on_key_wait = [&] {
        if (backend.next_step < backend.script.size()) return;
        if (start == 0) start = process_cpu_now();
        const int q = p.session.question_number;
        if (q > kQuestionsPerSession) return;  // the results: the run ends here
        if (q != question) question = q, step = 0;
        if (step == 0) {
            step = 1;
            if (plans_tense_change(q)) return backend.add_keys("Down");
        }
        if (step == 1) {
            step = 2;
            if (planned_popup(q) != 0)
                return backend.add_keys(planned_popup(q) == 2 ? "F2 Esc" : "F4 Esc");
        }
        if (step == 2) {
            step = 3;
            const std::string letters = answer_letters(p);
            for (size_t i = 0; i < letters.size(); ++i) {
                if (plans_wrong_letter(q) && i == wrong_letter_at(letters))
                    backend.script.push_back({std::string(1, wrong_letter(letters[i]))});
                backend.script.push_back({std::string(1, letters[i])});
            }
        }
    };
    try {
        run_program(p);
    } catch (const ScriptEnded&) {
    }
    const double used = process_cpu_now() - start;
    // A run that did not answer all twenty questions measures nothing.
    if (p.session.question_number != kQuestionsPerSession + 1 || p.scores.correct_keys == 0 ||
        p.scores.perfect_items != 13) {
        std::fprintf(stderr,
                     "the headless session did not run as planned (question %d, %d/%d "
                     "keys, %d perfect)\n",
                     p.session.question_number, p.scores.correct_keys, p.scores.total_keys,
                     p.scores.perfect_items);
        std::exit(1);
    }
    return used;
}

struct HeadlessRuns {
    double cold = 0;         // the first session of this process
    double warm_median = 0;  // the median of the sessions after it
};

inline HeadlessRuns headless_session_cpu(const std::filesystem::path& dir, int warm_runs) {
    HeadlessRuns runs;
    runs.cold = one_headless_session(dir);
    std::vector<double> warm;
    for (int i = 0; i < warm_runs; ++i) warm.push_back(one_headless_session(dir));
    std::sort(warm.begin(), warm.end());
    runs.warm_median = warm[warm.size() / 2];
    return runs;
}
