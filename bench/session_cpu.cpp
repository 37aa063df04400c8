// CPU time of whole practice sessions run headless on the scripted back-end: twenty
// questions each answered letter by letter (one wrong key per question), then the
// results and the exit. The median of several runs is reported.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/errors.h"
#include "console/scripted_backend.h"
#include "report.h"
#include "session/driver.h"

namespace {

double cpu_now() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Answers whatever question is shown: a wrong key, then every letter of every blank.
class Learner {
  public:
    explicit Learner(Program& p, ScriptedBackend& backend) : p_(p), backend_(backend) {}

    void next_keys() {
        if (!backend_.queue.empty() || backend_.next_step < backend_.script.size()) return;
        const QuestionState& q = p_.question;
        bool passive = p_.settings.option_flags[4] == '1';
        int count = passive ? q.rodizav_blank_count : q.active_blank_count;
        std::string keys = "#";
        for (int b = 1; b <= count; ++b) keys += passive ? q.rodizav_blanks[b] : q.active_blanks[b];
        for (char c : keys) backend_.script.push_back({std::string(1, c), false});
    }

  private:
    Program& p_;
    ScriptedBackend& backend_;
};

double one_session(const std::filesystem::path& dir) {
    ScriptedBackend backend(parse_keys("x"));
    Console con;
    con.backend = &backend;
    Program p(con, dir);
    Learner learner(p, backend);
    int answered = 0;
    backend.on_key_wait = [&] {
        if (backend.next_step < backend.script.size()) return;
        if (p.session.question_number > kQuestionsPerSession) {
            backend.add_keys("r y");  // results, then leave
        } else if (answered < p.session.question_number) {
            answered = p.session.question_number;
            learner.next_keys();
        }
    };
    double start = cpu_now();
    try {
        run_program(p);
    } catch (const ProgramExit&) {
    }
    double used = cpu_now() - start;
    // A run that did not go through all twenty answered questions measures nothing.
    if (p.session.question_number != kQuestionsPerSession + 1 || p.scores.correct_keys == 0 ||
        p.scores.total_keys != p.scores.correct_keys + kQuestionsPerSession) {
        std::fprintf(stderr, "session did not run as scripted (question %d, keys %d/%d)\n",
                     p.session.question_number, p.scores.correct_keys, p.scores.total_keys);
        std::exit(1);
    }
    return used;
}

}  // namespace

int main() {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "satz-bench-session";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "passdef", std::ios::binary) << "1111111\r\n11111111\r\n 1 \r\n";
    std::vector<double> runs;
    for (int i = 0; i < 9; ++i) runs.push_back(one_session(dir));
    std::sort(runs.begin(), runs.end());
    std::filesystem::remove_all(dir);
    report("CPU of a whole scripted 20-question session, headless", runs[runs.size() / 2] * 1000,
           "ms", 20);
    return 0;
}
