// Whole practice sessions on the real path: the built program on the terminal back-end
// in a pseudo-terminal, behind a terminal emulator, typed at like a learner would: right
// letters, a wrong one in every third question, tense changes, pop-ups opened and closed,
// the praise flag at the fastest speed after each perfect answer, a key to go on after
// the pause. The first session of a fresh process (cold) and a second one in the same
// process (warm) are measured.
//
// For every key: the program's CPU from the moment the key is sent until the program
// waits again (the scheduler's count, which a busy machine does not inflate), and the bytes
// it wrote, beside the model and the floor of that screen change.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "answer_book.h"
#include "headless_session.h"
#include "key_floor.h"
#include "process_stats.h"
#include "pty_terminal.h"
#include "report.h"

using namespace e2e;
using namespace std::chrono_literals;

namespace {

// Every tense, clock, beep and labels on, passive blanks with the verbs blanked, the
// fastest praise flag.
const char* const kSettings = "1111111\r\n11111010\r\n .0625 \r\n";

const char* const kDown = "\x1bOB";
const char* const kF2 = "\x1bOQ";
const char* const kF4 = "\x1bOS";

struct KeyCost {
    std::string kind;  // what the key was
    double cpu = 0;    // program CPU seconds until it waited again
    size_t sent = 0;   // bytes it wrote
    size_t model = 0;  // the model of the screen change
    size_t floor = 0;  // the floor of the screen change
};

struct Session {
    std::vector<KeyCost> keys;
    double cpu() const {
        double sum = 0;
        for (const auto& k : keys) sum += k.cpu;
        return sum;
    }
    size_t sent() const {
        size_t sum = 0;
        for (const auto& k : keys) sum += k.sent;
        return sum;
    }
};

[[noreturn]] void fail(Terminal& t, const std::string& what) {
    std::fprintf(stderr, "session_pty: %s\n%s", what.c_str(), t.screen_text().c_str());
    std::exit(1);
}

std::string trimmed(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

const std::string* shown_answer(Terminal& t, const AnswerBook& book) {
    return find_answer(book, t.text(10, kSentenceColumn, kSentenceWidth),
                       t.text(16, kSentenceColumn, kSentenceWidth));
}

bool shows_question(Terminal& t, const AnswerBook& book, int number) {
    return trimmed(t.text(5, 4, 3)) == std::to_string(number) && shown_answer(t, book) != nullptr;
}

bool shows_results(Terminal& t) {
    return t.text(9, 25, 27) == "Results of Practice Session";
}

// The praise word stands at the start of row 21 (before and after the flag's trip).
bool praise_at_start(Terminal& t) {
    return t.cell(21, 4).text != " ";
}

// Sends one key, waits until `done` holds and the program waits for input again, and
// books what the key cost.
template <typename Done>
void key(Terminal& t, Session& s, const char* kind, const std::string& bytes, Done done,
         Millis limit = 5000ms) {
    const std::vector<ScreenCell> before = t.snapshot();
    const ScreenPos cursor_from = t.cursor_position();
    const size_t start = t.output().size();
    const double cpu = cpu_seconds(t.pid());
    t.send(bytes);
    if (!t.wait_until([&] { return done(); }, limit))
        fail(t, std::string("no answer to the key: ") + kind);
    t.wait_input_read();
    t.wait_quiet(20ms);
    t.wait_idle();
    const std::vector<ScreenCell> after = t.snapshot();
    std::optional<ScreenPos> cursor_to;
    if (t.cursor_visible()) cursor_to = t.cursor_position();
    s.keys.push_back({kind, cpu_seconds(t.pid()) - cpu, t.output().size() - start,
                      model_update_bytes(before, after, t.cols(), cursor_from, cursor_to),
                      floor_update_bytes(before, after, t.cols(), cursor_from, cursor_to)});
}

// The question as it was, but for the clock's time (row 4), which a redraw may move on.
bool same_but_clock(const std::vector<ScreenCell>& a, const std::vector<ScreenCell>& b, int cols) {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (static_cast<int>(i) / cols != 3 && a[i] != b[i]) return false;
    return true;
}

// One question, answered like a learner: maybe a tense change, maybe a pop-up, a wrong
// letter in every third question, then every letter, the praise, and a key to go on.
void answer_question(Terminal& t, const AnswerBook& book, Session& s, int q) {
    if (plans_tense_change(q)) {
        const std::string rows = t.text(10, 1, 80) + t.text(16, 1, 80);
        key(t, s, "tense change (Down)", kDown,
            [&] { return t.text(10, 1, 80) + t.text(16, 1, 80) != rows && shown_answer(t, book); });
    }
    if (planned_popup(q) != 0) {
        const std::vector<ScreenCell> question = t.snapshot();
        key(t, s, "pop-up opened (F2 or F4)", planned_popup(q) == 2 ? kF2 : kF4,
            [&] { return t.snapshot() != question; });
        // Esc closes the bar and the question is drawn again as it was.
        key(t, s, "pop-up closed (Esc)", "\x1b",
            [&] { return same_but_clock(t.snapshot(), question, t.cols()); });
    }
    const std::string* answer = shown_answer(t, book);
    if (answer == nullptr || answer->empty()) fail(t, "no answer for the question shown");
    const std::string letters = *answer;
    const bool wrong_one = plans_wrong_letter(q);
    for (size_t i = 0; i < letters.size(); ++i) {
        if (wrong_one && i == wrong_letter_at(letters)) {
            const int bells = t.bells();
            key(t, s, "wrong letter", std::string(1, wrong_letter(letters[i])),
                [&] { return t.bells() > bells; });
        }
        const std::string letter = utf8(std::string(1, letters[i]));
        const bool last = i + 1 == letters.size();
        const char* kind =
            !last       ? (q == 1 && i == 0 ? "right letter, the session's first" : "right letter")
            : wrong_one ? "last letter, no flag"
                        : "last letter and the praise flag";
        if (!last) {
            const std::vector<ScreenCell> before = t.snapshot();
            key(t, s, kind, letter, [&] { return t.snapshot() != before; });
        } else if (wrong_one) {
            key(t, s, kind, letter, [&] { return praise_at_start(t); });
        } else {
            // The praise shows with the letter; a second later the flag crosses the row
            // and comes back.
            size_t flag_from = 0;
            key(
                t, s, kind, letter,
                [&] {
                    if (flag_from == 0 && praise_at_start(t)) flag_from = t.output().size();
                    return flag_from > 0 && t.output().size() > flag_from + 300 &&
                           praise_at_start(t) && t.wait_quiet(60ms);
                },
                6000ms);
        }
    }
    // The pause after the praise: a learner goes on with a key. After a flawed answer the
    // first second of it passes.
    if (wrong_one) t.wait_until([] { return false; }, 1100ms);
    if (q < kQuestionsPerSession)
        key(
            t, s, "next question (a key in the pause)", " ",
            [&] { return shows_question(t, book, q + 1); }, 6000ms);
    else
        key(
            t, s, "results (a key in the pause)", " ", [&] { return shows_results(t); }, 6000ms);
}

Session run_session(Terminal& t, const AnswerBook& book) {
    Session s;
    key(t, s, "first key (title to question 1)", "x", [&] { return shows_question(t, book, 1); });
    for (int q = 1; q <= kQuestionsPerSession; ++q) answer_question(t, book, s, q);
    return s;
}

double median(std::vector<double> v) {
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct KindFigures {
    size_t count = 0;
    double cpu_median = NAN, cpu_max = NAN, cpu_sum = 0, sent = NAN, model = NAN, floor = NAN;
};

KindFigures kind_figures(const Session& s, const std::string& kind) {
    std::vector<double> cpu, sent, model, floor;
    KindFigures f;
    for (const auto& k : s.keys) {
        if (k.kind != kind) continue;
        ++f.count;
        cpu.push_back(k.cpu);
        f.cpu_sum += k.cpu;
        sent.push_back(static_cast<double>(k.sent));
        model.push_back(static_cast<double>(k.model));
        floor.push_back(static_cast<double>(k.floor));
    }
    f.cpu_median = median(cpu);
    if (!cpu.empty()) f.cpu_max = *std::max_element(cpu.begin(), cpu.end());
    f.sent = median(sent);
    f.model = median(model);
    f.floor = median(floor);
    return f;
}

// Per kind of key: how many, the CPU of the cold and the warm session, and the bytes of
// the warm one beside their model and floor (medians).
void print_kinds(const Session& cold, const Session& warm) {
    std::vector<std::string> order;
    for (const auto& k : warm.keys)
        if (std::find(order.begin(), order.end(), k.kind) == order.end()) order.push_back(k.kind);
    std::printf("\n  %-38s %5s %11s %11s %10s %10s %8s %7s %7s\n", "key", "count", "CPU cold",
                "CPU warm", "warm max", "warm sum", "bytes", "model", "floor");
    for (const auto& kind : order) {
        const KindFigures c = kind_figures(cold, kind);
        const KindFigures w = kind_figures(warm, kind);
        std::printf("  %-38s %5zu %8.1f us %8.1f us %7.2f ms %7.2f ms %8.0f %7.0f %7.0f\n",
                    kind.c_str(), w.count, c.cpu_median * 1e6, w.cpu_median * 1e6, w.cpu_max * 1e3,
                    w.cpu_sum * 1e3, w.sent, w.model, w.floor);
    }
    // The costliest keys of the warm session, where a mean above the median comes from.
    std::vector<size_t> order_by_cost(warm.keys.size());
    for (size_t i = 0; i < order_by_cost.size(); ++i) order_by_cost[i] = i;
    std::sort(order_by_cost.begin(), order_by_cost.end(),
              [&](size_t a, size_t b) { return warm.keys[a].cpu > warm.keys[b].cpu; });
    std::printf("  the costliest keys, warm:");
    for (size_t i = 0; i < 5 && i < order_by_cost.size(); ++i) {
        const KeyCost& k = warm.keys[order_by_cost[i]];
        std::printf("%s key %zu (%s) %.2f ms", i > 0 ? ";" : "", order_by_cost[i] + 1,
                    k.kind.c_str(), k.cpu * 1e3);
    }
    std::printf("\n");
}

// The floors, paced like a learner: one key, the answer waited for, then a pause. The
// median CPU and bytes of a key.
struct PacedFloor {
    double cpu = NAN;   // median CPU seconds of a key
    double sent = NAN;  // median bytes written for a key
};

PacedFloor paced_floor(const char* mode, int keys) {
    RunFolder folder;
    Options options;
    options.args = {mode};
    Terminal t(SATZ_CURSES_FLOOR, folder.path(), options);
    t.wait_quiet(100ms);
    t.wait_idle();
    std::vector<double> cpu, sent;
    for (int i = 0; i < keys; ++i) {
        const std::string letter(1, static_cast<char>('a' + i % 26));
        const size_t start = t.output().size();
        const double before = cpu_seconds(t.pid());
        t.send(letter);
        if (!t.wait_until([&] { return t.text(12, 40, 1) == letter; }, 3000ms))
            fail(t, std::string("no answer from the floor program ") + mode);
        t.wait_input_read();
        t.wait_quiet(20ms);
        t.wait_idle();
        cpu.push_back(cpu_seconds(t.pid()) - before);
        sent.push_back(static_cast<double>(t.output().size() - start));
    }
    t.kill(SIGKILL);
    t.wait_exit(3000ms);
    return {median(cpu), median(sent)};
}

// The right letters of the question on the screen, all but its last, typed at a learner's
// pace while a tool attached to the program watches it. In `tool`, "{pid}" stands for the
// program's process and "{out}" for a new file the tool writes; the tool is stopped with
// SIGINT once the letters are in. The number of letters typed (0 when there were none or
// the tool could not be started) and the file, which the caller reads and removes.
struct Watched {
    size_t letters = 0;
    std::string file;
};

Watched type_right_letters_watched(Terminal& t, const AnswerBook& book,
                                   std::vector<std::string> tool, Millis settle) {
    const std::string* answer = shown_answer(t, book);
    if (answer == nullptr || answer->size() < 2) return {};
    const std::string letters = answer->substr(0, answer->size() - 1);
    char file[] = "/tmp/satz-watch-XXXXXX";
    const int fd = mkstemp(file);
    if (fd < 0) return {};
    close(fd);
    for (std::string& arg : tool) {
        if (arg == "{pid}") arg = std::to_string(t.pid());
        if (arg == "{out}") arg = file;
    }
    const pid_t watcher = fork();
    if (watcher == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        std::vector<char*> argv;
        for (std::string& arg : tool) argv.push_back(arg.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    // The tool stops the program to attach; a moment lets that settle.
    t.wait_until([] { return false; }, settle);
    Session ignored;
    for (char c : letters) {
        const std::vector<ScreenCell> before = t.snapshot();
        key(t, ignored, "right letter", utf8(std::string(1, c)),
            [&] { return t.snapshot() != before; });
    }
    kill(watcher, SIGINT);
    int status = 0;
    waitpid(watcher, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
        unlink(file);
        return {};
    }
    return {letters.size(), file};
}

// System calls per right letter, counted by strace. -1 when strace is missing or failed.
double syscalls_per_right_letter(Terminal& t, const AnswerBook& book) {
    const Watched watched = type_right_letters_watched(
        t, book, {"strace", "-q", "-f", "-c", "-o", "{out}", "-p", "{pid}"}, 300ms);
    if (watched.letters == 0) return -1;
    std::ifstream file(watched.file);
    std::string line, last;
    while (std::getline(file, line))
        if (line.find("total") != std::string::npos) last = line;
    unlink(watched.file.c_str());
    // "100.00  0.000123  1  42  3  total": the fourth field is the number of calls.
    double percent = 0, seconds = 0, per_call = 0, calls = -1;
    if (std::sscanf(last.c_str(), "%lf %lf %lf %lf", &percent, &seconds, &per_call, &calls) != 4)
        return -1;
    return calls / static_cast<double>(watched.letters);
}

// The kernel's share of the CPU the right letters cost: perf samples the program's CPU
// clock while they are typed, and the samples taken in the kernel are counted. The share
// and the number of samples; a share of -1 when perf is missing or failed.
struct KernelShare {
    double share = -1;
    long samples = 0;
};

KernelShare kernel_share_of_right_letters(Terminal& t, const AnswerBook& book) {
    const Watched watched = type_right_letters_watched(
        t, book,
        {"perf", "record", "-q", "-e", "cpu-clock", "-F", "20000", "-p", "{pid}", "-o", "{out}"},
        500ms);
    if (watched.letters == 0) return {};
    KernelShare result;
    long kernel = 0;
    const std::string command = "perf script -F ip -i " + watched.file + " 2>/dev/null";
    if (FILE* samples = popen(command.c_str(), "r")) {
        char line[64];
        while (std::fgets(line, sizeof line, samples) != nullptr) {
            const unsigned long long ip = std::strtoull(line, nullptr, 16);
            ++result.samples;
            // Kernel addresses fill the top half of the address space on x86-64.
            if (ip >= 0xffff800000000000ULL) ++kernel;
        }
        pclose(samples);
    }
    unlink(watched.file.c_str());
    if (result.samples > 0)
        result.share = static_cast<double>(kernel) / static_cast<double>(result.samples);
    return result;
}

#ifdef SATZ_PROGRAM_BEFORE
// Two sessions of a program in one process, the first (cold) and the second (warm); false
// if a screen did not appear.
bool two_sessions(const char* program, const std::filesystem::path& folder, const AnswerBook& book,
                  Session& cold, Session& warm) {
    Terminal t(program, folder);
    if (!t.wait_for_text(21, 26, " Press any key to continue ")) return false;
    t.wait_idle();
    cold = run_session(t, book);
    t.send(" ");
    if (!t.wait_for_text(8, 22, "Exit from program.")) return false;
    t.send("n");
    if (!t.wait_for_text(21, 26, " Press any key to continue ")) return false;
    t.wait_idle();
    warm = run_session(t, book);
    t.kill(SIGTERM);
    return t.wait_exit(3000ms).has_value();
}

// The median CPU per kind of key, warm, of this build beside another one's.
void print_kinds_beside(const Session& warm, const Session& other, const char* other_label) {
    std::printf("\n  %-38s %12s %12s %7s   (%s)\n", "key, median CPU warm", "this build", "other",
                "ratio", other_label);
    std::vector<std::string> order;
    for (const auto& k : warm.keys)
        if (std::find(order.begin(), order.end(), k.kind) == order.end()) order.push_back(k.kind);
    for (const auto& kind : order) {
        const KindFigures w = kind_figures(warm, kind);
        const KindFigures o = kind_figures(other, kind);
        std::printf("  %-38s %9.1f us %9.1f us %7.2f\n", kind.c_str(), w.cpu_median * 1e6,
                    o.cpu_median * 1e6, o.cpu_median > 0 ? w.cpu_median / o.cpu_median : NAN);
    }
}
#endif

}  // namespace

int main() {
    RunFolder folder;
    std::ofstream(folder.path() / "passdef", std::ios::binary) << kSettings;
    const AnswerBook book = make_answer_book(folder.path() / "passdef");
    const HeadlessRuns headless = headless_session_cpu(folder.path(), 5);

    print_load("before");
    const double children_before = children_cpu_seconds();
    Session cold, warm;
    double whole_run = 0;
    double syscalls = -1;
    KernelShare kernel;
    {
        Terminal t(program_path(), folder.path());
        if (!t.wait_for_text(21, 26, " Press any key to continue ")) fail(t, "no title screen");
        t.wait_idle();
        const double start_cpu = cpu_seconds(t.pid());
        cold = run_session(t, book);
        // Results, the exit question declined, a new session's title.
        t.send(" ");
        if (!t.wait_for_text(8, 22, "Exit from program.")) fail(t, "no exit question");
        t.send("n");
        if (!t.wait_for_text(21, 26, " Press any key to continue ")) fail(t, "no second title");
        t.wait_idle();
        warm = run_session(t, book);
        whole_run = cpu_seconds(t.pid()) - start_cpu;
        // A third session's first question, its right letters traced.
        t.send(" ");
        if (!t.wait_for_text(8, 22, "Exit from program.")) fail(t, "no exit question");
        t.send("n");
        if (!t.wait_for_text(21, 26, " Press any key to continue ")) fail(t, "no third title");
        t.wait_idle();
        t.send("x");
        if (!t.wait_until([&] { return shows_question(t, book, 1); })) fail(t, "no question");
        t.wait_quiet(50ms);
        t.wait_idle();
        const std::string* shown = shown_answer(t, book);
        const std::string answer = shown != nullptr ? *shown : "";
        syscalls = syscalls_per_right_letter(t, book);
        // The last letter, the praise and a key to go on: question 2's right letters are
        // sampled by perf.
        if (!answer.empty()) {
            t.send(utf8(answer.substr(answer.size() - 1)));
            t.wait_until([&] { return praise_at_start(t); }, 3000ms);
            t.wait_quiet(100ms);
            t.send(" ");
            if (t.wait_until([&] { return shows_question(t, book, 2); }, 8000ms)) {
                t.wait_quiet(50ms);
                t.wait_idle();
                kernel = kernel_share_of_right_letters(t, book);
            }
        }
        t.kill(SIGTERM);
        if (!t.wait_exit(3000ms)) fail(t, "the program did not end on SIGTERM");
    }
    const double children = children_cpu_seconds() - children_before;
    print_load("after");

    // The floors in the same run, in turn.
    constexpr int kFloorKeys = 60;
    const PacedFloor curses_pair1 = paced_floor("--pair1", kFloorKeys);
    const PacedFloor curses_pair0 = paced_floor("--pair0", kFloorKeys);
    const PacedFloor raw_loop = paced_floor("--raw", kFloorKeys);

    print_kinds(cold, warm);
#ifdef SATZ_PROGRAM_BEFORE
    // The same sessions of the program as it was built before the hardening flags and the
    // shared libraries, in the same run: what the flags cost per key.
    Session before_cold, before_warm;
    if (two_sessions(SATZ_PROGRAM_BEFORE, folder.path(), book, before_cold, before_warm))
        print_kinds_beside(warm, before_warm,
                           "other: as built before, -O3 alone, no shared objects");
    else
        std::printf("  the program as built before did not run (%s)\n", SATZ_PROGRAM_BEFORE);
#endif
    std::printf("  %-38s %5d %11s %8.1f us %10s %8.0f\n", "floor: minimal curses, colour pair 1",
                kFloorKeys, "", curses_pair1.cpu * 1e6, "", curses_pair1.sent);
    std::printf("  %-38s %5d %11s %8.1f us %10s %8.0f\n", "floor: minimal curses, colour pair 0",
                kFloorKeys, "", curses_pair0.cpu * 1e6, "", curses_pair0.sent);
    std::printf("  %-38s %5d %11s %8.1f us %10s %8.0f\n", "floor: poll, read and write", kFloorKeys,
                "", raw_loop.cpu * 1e6, "", raw_loop.sent);
    std::printf(
        "  program CPU from the first title to the end: %.2f ms by the scheduler's "
        "count, %.2f ms by getrusage of the whole process (start and end included)\n",
        whole_run * 1e3, children * 1e3);

    report_heading("A 20-question session on a pseudo-terminal with learner-like keys");
    const double keys = static_cast<double>(warm.keys.size());
    // The floor: one wake-up, read and write per key, as this machine charges them.
    const double per_key_floor = key_floor_cpu(2000);
    std::printf(
        "  floor per key on this machine (woken by the key, one read, one write): "
        "%.1f us; the same session headless: cold %.3f ms, warm %.3f ms\n",
        per_key_floor * 1e6, headless.cold * 1e3, headless.warm_median * 1e3);
    report("CPU of the session, real path, cold (fresh process)", cold.cpu() * 1e3, "ms", 10,
           (per_key_floor * static_cast<double>(cold.keys.size()) + headless.cold) * 1e3,
           "keys x floor + headless");
    report("CPU of the session, real path, warm (second session)", warm.cpu() * 1e3, "ms", 10,
           (per_key_floor * keys + headless.warm_median) * 1e3, "keys x floor + headless");
    report("CPU per key, warm (" + std::to_string(warm.keys.size()) + " keys)",
           warm.cpu() / keys * 1e6, "us", 10e3 / keys,
           (per_key_floor + headless.warm_median / keys) * 1e6, "floor + headless");
    const KindFigures right = kind_figures(warm, "right letter");
    report("right letter, median CPU, warm", right.cpu_median * 1e6, "us",
           0.85 * curses_pair1.cpu * 1e6, curses_pair1.cpu * 1e6, "minimal curses, pair 1");
    report_line("right letter, bytes (median)", right.sent, "B", 3, true, right.model, right.floor,
                "");
    report_line("system calls per right letter (strace)", syscalls, "", 4, true, NAN, 3,
                "poll, read, write");
    if (kernel.share >= 0)
        std::printf(
            "  the kernel's share of a right letter's CPU (perf cpu-clock, %ld samples): "
            "%.0f %%\n",
            kernel.samples, kernel.share * 100);
    else
        std::printf("  the kernel's share of a right letter's CPU: not measured (no perf)\n");
    double model = 0, floor = 0;
    for (const auto& k : warm.keys) {
        model += static_cast<double>(k.model);
        floor += static_cast<double>(k.floor);
    }
    report_bytes("bytes per key, warm", static_cast<double>(warm.sent()) / keys, model / keys,
                 floor / keys);
    return 0;
}
