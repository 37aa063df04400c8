// The summary of a learner's record of 10,000 sessions (about 25 MB) by the built program,
// `satzwandlerei --history FILE` as a learner runs it: its time and its peak memory. The
// record is made here with the program's own writer, 20 questions a session of the
// built-in items with learner-like keys, outcomes, tenses and settings: once with a
// session every eight hours up to now (three months in the last 30 days), and once with
// all of them in the last 30 days, which gives the summary the most items to count.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "content/content.h"
#include "process_stats.h"
#include "pty_terminal.h"
#include "record/grades.h"
#include "record/record.h"
#include "report.h"

namespace {

constexpr int kSessions = 10000;
constexpr int kQuestions = 20;
constexpr int kRuns = 5;
constexpr double kTargetSeconds = 0.3;
constexpr double kTargetMegabytes = 20;

// Writes a record of kSessions sessions, the last one `spacing` seconds before now and
// each one before it `spacing` earlier; returns the file's size in bytes.
long long make_record(const std::filesystem::path& file, std::time_t spacing) {
    ContentTables content;
    load_content(content);
    std::mt19937 random(20261215);
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const std::time_t now = std::time(nullptr);
    std::ofstream out(file, std::ios::binary);
    std::string text = record_head();
    long long size = 0;
    for (int n = 0; n < kSessions; ++n) {
        SessionEntry s;
        s.started = iso_local_time(now - (kSessions - n) * spacing, pick(0, 999));
        // Most sessions drill the built-in items, some a teacher's file.
        s.items = n % 5 == 0 ? "lektion-" + std::to_string(n / 500 + 1) + ".txt"
                             : std::string(kBuiltInItems);
        for (Tense t : kTenses) s.tenses[t] = pick(0, 2) != 0;
        s.tenses[Tense::present] = true;
        s.direction = pick(0, 3) == 0 ? Direction::rodizav_to_active : Direction::active_to_rodizav;
        s.blanks[BlankKind::subject] = pick(0, 1) != 0;
        for (int q = 1; q <= kQuestions; ++q) {
            QuestionEntry e;
            e.question = q;
            e.item = pick(1, kItemCount);
            e.sentence = std::string(sentence_text(content.active_sentence[e.item]));
            do e.tense = kTenses[static_cast<size_t>(pick(0, kTenseCount - 1))];
            while (!s.tenses[e.tense]);
            e.direction = s.direction;
            e.right_keys = pick(8, 30);
            const int roll = pick(0, 9);
            e.wrong_keys = roll < 6 ? 0 : pick(1, 5);
            e.outcome = roll < 6   ? QuestionOutcome::perfect
                        : roll < 9 ? QuestionOutcome::wrong_keys
                                   : QuestionOutcome::shown;
            s.attempted += 1;
            s.right_keys += e.right_keys;
            s.total_keys += e.right_keys + e.wrong_keys;
            s.perfect_items += e.outcome == QuestionOutcome::perfect ? 1 : 0;
            s.questions.push_back(e);
        }
        s.grades = grade_session(s.right_keys, s.total_keys, s.perfect_items, kQuestions + 1);
        text += record_lines(s, 0);
        if (text.size() > (1 << 20) || n == kSessions - 1) {
            out << text;
            size += static_cast<long long>(text.size());
            text.clear();
        }
    }
    return size;
}

struct Run {
    double seconds = 0;      // wall clock, from the start of the program to its end
    double cpu_seconds = 0;  // user and system time of the program
    double peak_megabytes = 0;
    int status = -1;
};

// `satzwandlerei --history FILE`, its output to /dev/null.
Run run_history(const std::filesystem::path& file) {
    Run run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        execl(e2e::program_path(), e2e::program_path(), "--history", file.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    run.cpu_seconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    run.peak_megabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

bool measure(const char* what, const std::filesystem::path& file, std::time_t spacing) {
    const long long size = make_record(file, spacing);
    std::vector<double> wall, cpu, peak;
    for (int i = 0; i < kRuns; ++i) {
        const Run run = run_history(file);
        if (run.status != 0) {
            std::fprintf(stderr, "satzwandlerei --history ended with status %d\n", run.status);
            return false;
        }
        wall.push_back(run.seconds);
        cpu.push_back(run.cpu_seconds);
        peak.push_back(run.peak_megabytes);
    }
    std::printf("  %s: --history of %d sessions of %d questions, %.1f MB\n", what, kSessions,
                kQuestions, static_cast<double>(size) / 1e6);
    report(std::string("  ") + what + ": wall time (median of 5)", median(wall), "s",
           kTargetSeconds);
    report(std::string("  ") + what + ": CPU time (median of 5)", median(cpu), "s", kTargetSeconds);
    report(std::string("  ") + what + ": peak memory (maxrss)",
           *std::max_element(peak.begin(), peak.end()), "MB", kTargetMegabytes);
    return true;
}

}  // namespace

int main() {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("satz-bench-record-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    report_heading("The summary of a learner's record of 10,000 sessions");
    print_load("before");
    const bool ok = measure("every 8 hours", dir / "passlog", 8 * 3600) &&
                    measure("all in 30 days", dir / "passlog", 30 * 24 * 3600 / kSessions);
    print_load("after");
    std::filesystem::remove_all(dir);
    return ok ? 0 : 1;
}
