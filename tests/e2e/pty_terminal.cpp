/*
 * Runs a program on a pseudo-terminal so tests can type to it, read its screen through libvterm
 * and watch its process state. The constructor forks a session process that plays the shell; it
 * starts the program and sends first the pid, then the wait status, down the `report` pipe.
 * Program output goes from the master side through read_available into both the raw `output_` log
 * and the emulator, which cell and text query. The wait functions pump output while they test a
 * condition, so the screen advances only while one of them, or send, is running. The closing
 * functions estimate how many bytes a screen update costs.
 */
#include "pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

// Reads errno at the moment of the throw, so call it straight after the failing call, before
// anything else can change errno.
[[noreturn]] void fail(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// Encodes one code point as one to four UTF-8 bytes. For example 0xE4 takes the two-byte branch:
// 0xC0 | 3 gives C3 and 0x80 | 0x24 gives A4.
void append_utf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Maps a cell colour to a palette index, or to -1 for the terminal's default. The default test
// comes first and has to know which side is asked about, because foreground and background
// defaults are flagged separately.
int colour_index(const VTermColor& colour, bool foreground) {
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
        return -1;
    if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
    return -2;  // a direct RGB colour: the program never sends one
}

int on_settermprop(VTermProp prop, VTermValue* value, void* user) {
    if (prop == VTERM_PROP_ALTSCREEN || prop == VTERM_PROP_CURSORVISIBLE)
        static_cast<Terminal*>(user)->on_property(prop, value->boolean != 0);
    return 1;
}

int on_bell(void* user) {
    static_cast<Terminal*>(user)->on_bell();
    return 1;
}

// Receives what the emulator itself wants to say, such as answers to queries from the program;
// they go back to the program as if typed.
void on_output(const char* bytes, size_t length, void* user) {
    static_cast<Terminal*>(user)->on_reply(bytes, length);
}

// The entries are positional, in the order of the libvterm struct; a null entry means that event
// is not listened to.
const VTermScreenCallbacks kCallbacks = {
    nullptr, nullptr, nullptr, on_settermprop, on_bell, nullptr, nullptr, nullptr,
};

// Carries on after partial writes and interruptions. Other errors end it silently, so the reader
// at the far end must check the length it receives.
void write_all(int fd, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = write(fd, bytes, size);
        if (n <= 0 && errno != EINTR) return;
        if (n > 0) {
            bytes += n;
            size -= static_cast<size_t>(n);
        }
    }
}

// The program's side: a foreground job with plain signal dispositions, the standard files
// and environment of a terminal session, in the run folder.
[[noreturn]] void exec_program(const std::string& program, const std::filesystem::path& dir,
                               const Options& options) {
    // The terminal calls below need stdin to be the terminal still, so they come before the
    // /dev/null redirection. They also come before SIGTTOU returns to its default, which would
    // stop this still-background process inside tcsetpgrp.
    setpgid(0, 0);
    tcsetpgrp(STDIN_FILENO, getpid());  // allowed: SIGTTOU is still ignored here
    // The signal mask and ignored signals survive execv, so both are reset here; otherwise the
    // program would inherit the ignored SIGHUP and SIGTTOU of the session.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int sig :
         {SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT, SIGWINCH, SIGPIPE, SIGQUIT, SIGTTOU, SIGTTIN})
        signal(sig, SIG_DFL);
    // Only stdin and stdout can be detached; stderr stays on the terminal.
    if (!options.stdin_tty || !options.stdout_tty) {
        int null_fd = open("/dev/null", O_RDWR);
        if (!options.stdin_tty) dup2(null_fd, STDIN_FILENO);
        if (!options.stdout_tty) dup2(null_fd, STDOUT_FILENO);
        close(null_fd);
    }
    setenv("TERM", options.term.c_str(), 1);
    setenv("LC_ALL", options.locale.c_str(), 1);
    // Size and terminal settings left over from the environment running the tests would override
    // the pseudo-terminal's own. `options.env` is applied afterwards, so a test can still set
    // these names on purpose.
    for (const char* name : {"COLUMNS", "LINES", "ESCDELAY", "TERMINFO", "TMUX"}) unsetenv(name);
    for (const auto& [name, value] : options.env) setenv(name.c_str(), value.c_str(), 1);
    // A failure from here on cannot be thrown to the test. It shows up as an exit code, 126 for
    // the folder and 127 for execv, the codes shells use. As the folder changes first, a relative
    // program path is resolved inside `dir`.
    if (chdir(dir.c_str()) != 0) _exit(126);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& arg : options.args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
}

// A stop as a shell sees it when another process of the job stopped first (make, under
// `make run`): the shell takes the terminal back, the program gets SIGTSTP in the
// background, and once it has stopped the shell gives the terminal back and continues it.
void stop_job_after_shell_took_terminal(pid_t job) {
    // The session is in the background at this point; the call works because run_session ignores
    // SIGTTOU.
    tcsetpgrp(STDIN_FILENO, getpgrp());
    killpg(job, SIGTSTP);
    int status = 0;
    // WUNTRACED makes waitpid return when the job stops, not only when it ends. Waiting here
    // ensures that SIGCONT is not sent before the stop has happened.
    if (waitpid(job, &status, WUNTRACED) != job || !WIFSTOPPED(status)) return;
    // The terminal goes back before SIGCONT; a job that resumed in the background could be stopped
    // again as soon as it used the terminal.
    tcsetpgrp(STDIN_FILENO, job);
    killpg(job, SIGCONT);
}

// The session's side plays a login shell: it takes the pseudo-terminal as controlling
// terminal, runs the program as a foreground job of its own process group (so Ctrl+Z
// stops it as under a shell), reports the program's pid and later its wait status
// through `report`, and ignores the hang-up, which the program has to notice by itself.
// A byte on `control` asks for a stop as above.
[[noreturn]] void run_session(int slave, int report, int control, const std::string& program,
                              const std::filesystem::path& dir, const Options& options) {
    // Starts a new session, makes the slave its controlling terminal and puts it on descriptors 0
    // to 2, which is why later code can use STDIN_FILENO for the terminal.
    if (login_tty(slave) != 0) _exit(126);
    signal(SIGHUP, SIG_IGN);
    signal(SIGTTOU, SIG_IGN);
    pid_t job = fork();
    if (job == 0) {
        close(report);
        close(control);
        exec_program(program, dir, options);
    }
    if (job < 0) _exit(126);
    setpgid(job, job);  // both sides set it: whichever runs first
    // The constructor blocks on this pid. If the session exits earlier, the pipe closes and the
    // constructor sees a short read.
    write_all(report, &job, sizeof job);
    // The job's end makes its pidfd readable; a request comes on `control`. (Without
    // pidfds the session only waits for the end.)
    const int job_fd = static_cast<int>(syscall(SYS_pidfd_open, job, 0));
    for (pollfd fds[2] = {{job_fd, POLLIN, 0}, {control, POLLIN, 0}}; job_fd >= 0;) {
        if (poll(fds, 2, -1) < 0) continue;
        // The job has ended; its status is collected by the waitpid below. This is tested before
        // `control`, so a request that arrives together with the end is dropped.
        if (fds[0].revents != 0) break;
        char request = 0;
        if (read(control, &request, 1) == 1)
            stop_job_after_shell_took_terminal(job);
        else
            fds[1].fd = -1;  // the test side has gone
    }
    int status = 0;
    while (waitpid(job, &status, 0) < 0 && errno == EINTR) {
    }
    write_all(report, &status, sizeof status);
    _exit(0);
}

}  // namespace

const char* program_path() {
    return SATZ_PROGRAM;
}
const char* key_probe_path() {
    return SATZ_KEY_PROBE;
}
const char* signal_probe_path() {
    return SATZ_SIGNAL_PROBE;
}

RunFolder::RunFolder() {
    // mkdtemp replaces the six X characters in place, so `pattern` holds the real name only after
    // the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "satz-run-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) fail("mkdtemp");
    path_ = pattern;
    for (const char* name : {"passdef", "passmanu.doc"}) {
        std::filesystem::path source = std::filesystem::path(SATZ_DATA_DIR) / name;
        // A data file that is absent is skipped, so the folder may start without it.
        if (std::filesystem::exists(source)) std::filesystem::copy_file(source, path_ / name);
    }
}

RunFolder::~RunFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

Terminal::Terminal(const std::string& program, const std::filesystem::path& dir, Options options)
    : rows_(options.rows), cols_(options.cols) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows_);
    size.ws_col = static_cast<unsigned short>(cols_);
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) fail("openpty");
    // Taken before the program starts, so these are the modes it finds and can be compared with
    // what it leaves behind.
    tcgetattr(slave_, &initial_modes_);

    vt_ = vterm_new(rows_, cols_);
    vterm_set_utf8(vt_, options.utf8 ? 1 : 0);
    vterm_output_set_callback(vt_, on_output, this);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_enable_altscreen(screen_, 1);
    // Registered before the reset, so that property changes the reset reports already reach
    // on_property.
    vterm_screen_set_callbacks(screen_, &kCallbacks, this);
    vterm_screen_reset(screen_, 1);

    int report[2], control[2];
    // Close-on-exec keeps the pipes out of executed programs; a stray copy of a write end would
    // hide the end of the pipe from its reader.
    if (pipe2(report, O_CLOEXEC) != 0 || pipe2(control, O_CLOEXEC) != 0) fail("pipe");
    session_pid_ = fork();
    if (session_pid_ < 0) fail("fork");
    if (session_pid_ == 0) {
        close(master_);
        close(report[0]);
        close(control[1]);
        run_session(slave_, report[1], control[0], program, dir, options);
    }
    // The parent must drop its own write end, or the read below would never see the pipe close
    // when the session fails early.
    close(report[1]);
    close(control[0]);
    report_ = report[0];
    control_ = control[1];
    // Only a failure to set up the session or to fork the job lands here. A program that cannot be
    // executed still has a pid and shows up later as exit code 127.
    if (read(report_, &pid_, sizeof pid_) != static_cast<ssize_t>(sizeof pid_)) {
        waitpid(session_pid_, nullptr, 0);
        throw std::runtime_error("the program did not start");
    }
    // Made non-blocking only now, since the pid read above has to wait. From here on reap(false)
    // can look for the status without blocking.
    fcntl(report_, F_SETFL, fcntl(report_, F_GETFL) | O_NONBLOCK);
    // read_available relies on this to stop when nothing is waiting, and send to notice a full
    // input queue.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
}

Terminal::~Terminal() {
    if (!exit_) {
        ::kill(pid_, SIGKILL);
        // Waits for the session to pass on the status and exit, so no child process is left
        // behind.
        reap(true);
    }
    for (int fd : {master_, slave_, report_, control_})
        if (fd >= 0) close(fd);
    vterm_free(vt_);
}

void Terminal::stop_after_shell_took_terminal() {
    const char request = 'z';
    if (write(control_, &request, 1) != 1) fail("write to the session");
}

void Terminal::send(std::string_view bytes) {
    // The goal is a total for wait_input_read, fixed before writing so that bytes read meanwhile
    // are not counted twice. With goal 500 and 480 read so far, sending 3 bytes gives 503, as 20
    // are still due. With 900 read, for instance because the program also read files, it gives
    // 903.
    read_goal_ = std::max(read_goal_, bytes_read()) + static_cast<long>(bytes.size());
    while (!bytes.empty()) {
        ssize_t n = write(master_, bytes.data(), bytes.size());
        if (n < 0 && errno == EAGAIN) {
            // Pumping also drains the program's output, so a program blocked on writing can get
            // back to reading.
            pump(Millis(10));  // the program reads slower than we write: let it catch up
            continue;
        }
        if (n < 0) fail("write to the terminal");
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

// The emulator changes size first: the ioctl sends SIGWINCH to the foreground job, whose redraw
// must meet a screen of the new size.
void Terminal::resize(int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
    vterm_set_size(vt_, rows, cols);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    ioctl(master_, TIOCSWINSZ, &size);
}

void Terminal::kill(int sig) {
    ::kill(pid_, sig);
}

// Draws on the emulator only, like text printed by a shell. The program does not see it and it is
// not added to `output_`.
void Terminal::shell_output(std::string_view bytes) {
    vterm_input_write(vt_, bytes.data(), bytes.size());
}

// Both ends are closed, and -1 makes reading, polling, replying and modes() skip them from then
// on. A later send of at least one byte throws.
void Terminal::hang_up() {
    close(master_);
    master_ = -1;
    close(slave_);
    slave_ = -1;
}

// Runs inside vterm_input_write, so both flags are up to date once read_available or shell_output
// returns.
void Terminal::on_property(int prop, bool value) {
    if (prop == VTERM_PROP_ALTSCREEN) alt_screen_ = value;
    if (prop == VTERM_PROP_CURSORVISIBLE) cursor_visible_ = value;
}

void Terminal::on_reply(const char* bytes, size_t length) {
    if (master_ >= 0) {
        ssize_t ignored = write(master_, bytes, length);
        (void)ignored;
    }
}

// Drains the master until a read yields nothing. Feeding the emulator may call on_reply, which
// writes to the same master, before the next read.
void Terminal::read_available() {
    char buffer[4096];
    while (master_ >= 0) {
        ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) break;
        output_.append(buffer, static_cast<size_t>(n));
        vterm_input_write(vt_, buffer, static_cast<size_t>(n));
    }
}

// Takes the program's wait status from the session once it has sent it.
bool Terminal::reap(bool block) {
    if (exit_) return true;
    if (block) {
        pollfd fd{report_, POLLIN, 0};
        poll(&fd, 1, -1);
    }
    int status = 0;
    if (read(report_, &status, sizeof status) != static_cast<ssize_t>(sizeof status)) return false;
    waitpid(session_pid_, nullptr, 0);
    ExitStatus result;
    result.exited = WIFEXITED(status);
    result.code = result.exited ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    exit_ = result;
    return true;
}

// Waits up to `timeout` for output or the end of the program and feeds what came in.
void Terminal::pump(Millis timeout) {
    // Once the status has been taken, `report_` is left out, because the closed pipe would wake
    // poll at once each time. News on `report_` only ends the wait; the caller picks it up with
    // reap.
    pollfd fds[2] = {{master_, POLLIN, 0}, {exit_ ? -1 : report_, POLLIN, 0}};
    if (poll(fds, 2, static_cast<int>(timeout.count())) > 0 && (fds[0].revents & POLLIN))
        read_available();
}

// Tests the condition before the deadline, so even a zero limit checks once. When the program has
// ended, the remaining output is read and the condition gets one last check instead of waiting out
// the limit.
bool Terminal::wait_until(const std::function<bool()>& done, Millis limit) {
    auto deadline = Clock::now() + limit;
    for (;;) {
        read_available();
        if (done()) return true;
        // Rounded up, so that 0.4 ms left becomes a 1 ms wait and not a zero timeout that spins.
        auto left = std::chrono::ceil<Millis>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        // Output wakes us at once; the short cap lets a condition on the process or the
        // terminal modes be seen without output.
        pump(std::min(left, Millis(10)));
        if (reap(false)) {
            read_available();
            return done();
        }
    }
}

bool Terminal::wait_for_text(int row, int col, std::string_view expected, Millis limit) {
    return wait_until(
        [&] {
            // Count the characters of the expected text to know how many cells to read.
            int chars = 0;
            for (unsigned char c : expected)
                if ((c & 0xC0) != 0x80) ++chars;
            return text(row, col, chars) == expected;
        },
        limit);
}

// Starts a new quiet window whenever output arrives. The limit is checked only between windows, so
// the call can overrun it by up to about `quiet`. If the program ends, the result is true when
// nothing new came in that window and false otherwise.
bool Terminal::wait_quiet(Millis quiet, Millis limit) {
    auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        size_t before = output_.size();
        auto quiet_end = Clock::now() + quiet;
        while (output_.size() == before && Clock::now() < quiet_end && !reap(false))
            pump(std::chrono::ceil<Millis>(quiet_end - Clock::now()));
        read_available();
        if (output_.size() == before) return true;
        if (exit_) return false;
    }
    return false;
}

// Takes the running total of bytes the process got from read calls, files included, which is why
// send works with a moving goal. Gives 0 if the entry cannot be read, as after the process has
// gone.
long Terminal::bytes_read() const {
    std::ifstream io("/proc/" + std::to_string(pid_) + "/io");
    std::string name;
    long value = 0;
    while (io >> name >> value)
        if (name == "rchar:") return value;
    return 0;
}

namespace {

// The state letter of a process in /proc (S sleeping, T stopped, ...), or 0.
char process_state(pid_t pid) {
    std::ifstream stat_file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(stat_file)), std::istreambuf_iterator<char>());
    // The command name stands in parentheses and may itself contain spaces or ')', so the search
    // is for the last one. In "42 (a) b) S 1" the state is two characters after it: S.
    size_t close = stat.rfind(')');
    return close == std::string::npos || close + 2 >= stat.size() ? 0 : stat[close + 2];
}

}  // namespace

// Idle means asleep in a poll-like call, waiting for input. Sleep elsewhere, such as in a file
// read or a timer, does not count when the kernel names the place; an empty or "0" answer names
// none, and the sleeping state alone then decides.
bool Terminal::wait_idle(Millis limit) {
    std::string proc = "/proc/" + std::to_string(pid_);
    return wait_until(
        [&] {
            if (process_state(pid_) != 'S') return false;
            // Where in the kernel it sleeps, if the kernel tells.
            std::ifstream wchan_file(proc + "/wchan");
            std::string wchan;
            wchan_file >> wchan;
            return wchan.empty() || wchan == "0" || wchan.find("poll") != std::string::npos;
        },
        limit);
}

bool Terminal::wait_stopped(Millis limit) {
    return wait_until([&] { return process_state(pid_) == 'T'; }, limit);
}

// Bytes written to the terminal reach the program's input queue a moment later, so an
// empty queue alone proves nothing: the program's own count of bytes read does.
bool Terminal::wait_input_read(Millis limit) {
    return wait_until([&] { return bytes_read() >= read_goal_; }, limit);
}

// Returns nullopt if the program outlives the limit. Output also wakes pump, so the loop
// recomputes the time left; the final read collects what was written just before the end.
std::optional<ExitStatus> Terminal::wait_exit(Millis limit) {
    auto deadline = Clock::now() + limit;
    while (!reap(false)) {
        auto left = std::chrono::ceil<Millis>(deadline - Clock::now());
        if (left.count() <= 0) return std::nullopt;
        pump(left);
    }
    read_available();
    return exit_;
}

// Rows and columns count from 1 here and from 0 in libvterm. A position off the screen gives a
// default cell, and a blank one reads as a space, so that text() keeps its columns aligned.
ScreenCell Terminal::cell(int row, int col) const {
    VTermScreenCell raw{};
    VTermPos pos{row - 1, col - 1};
    ScreenCell out;
    if (!vterm_screen_get_cell(screen_, pos, &raw)) return out;
    // A cell can hold a base character plus combining marks; a zero ends the list.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && raw.chars[i] != 0; ++i)
        append_utf8(out.text, raw.chars[i]);
    if (out.text.empty()) out.text = " ";
    out.fg = colour_index(raw.fg, true);
    out.bg = colour_index(raw.bg, false);
    out.bold = raw.attrs.bold;
    out.blink = raw.attrs.blink;
    out.reverse = raw.attrs.reverse;
    out.underline = raw.attrs.underline != 0;
    return out;
}

ScreenPos Terminal::cursor_position() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return {pos.row + 1, pos.col + 1};
}

// Stops at the right edge, so the result can cover fewer cells than `length`; it does not wrap to
// the next row.
std::string Terminal::text(int row, int col, int length) const {
    std::string out;
    for (int c = col; c < col + length && c <= cols_; ++c) out += cell(row, c).text;
    return out;
}

std::string Terminal::row_text(int row) const {
    return text(row, 1, cols_);
}

std::string Terminal::screen_text() const {
    std::string out;
    for (int row = 1; row <= rows_; ++row) out += row_text(row) + "\n";
    return out;
}

std::vector<ScreenCell> Terminal::snapshot() const {
    std::vector<ScreenCell> cells;
    for (int row = 1; row <= rows_; ++row)
        for (int col = 1; col <= cols_; ++col) cells.push_back(cell(row, col));
    return cells;
}

// Asks the slave, which the test side keeps open for as long as the line is up. After hang_up the
// result is all zeros.
termios Terminal::modes() const {
    termios now{};
    if (slave_ >= 0) tcgetattr(slave_, &now);
    return now;
}

namespace {

// Picks the shortest form for an index. With bases 30 and 90, index 3 gives "33", 11 gives "93"
// and 200 gives "38;5;200"; negative values give the default code.
std::string colour_code(int index, int dark_base, int bright_base, int default_code) {
    if (index < 0) return std::to_string(default_code);
    if (index < 8) return std::to_string(dark_base + index);
    if (index < 16) return std::to_string(bright_base + index - 8);
    return std::to_string(dark_base + 8) + ";5;" + std::to_string(index);
}

std::string sgr_of(const ScreenCell& cell) {
    std::string sgr =
        "\x1b[" + colour_code(cell.fg, 30, 90, 39) + ";" + colour_code(cell.bg, 40, 100, 49);
    if (cell.bold) sgr += ";1";
    if (cell.blink) sgr += ";5";
    if (cell.underline) sgr += ";4";
    if (cell.reverse) sgr += ";7";
    return sgr + "m";
}

}  // namespace

namespace {

std::string cursor_move_to(int row, int col) {
    return "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
}

// The shortest sequence that moves the cursor from `from` to `to` (1-based): none, an
// absolute move, a relative one along the row or the column, or a carriage return.
size_t shortest_move(ScreenPos from, ScreenPos to) {
    if (from == to) return 0;
    // A count of 1 can be left out, as in ESC [ C, which makes three bytes. From (5,10) to (5,13)
    // the relative move takes 4 bytes against 7 for the absolute one.
    auto relative = [](int n, char final_byte) {
        return n == 1 ? size_t{3} : ("\x1b[" + std::to_string(n) + final_byte).size();
    };
    size_t best = cursor_move_to(to.row, to.col).size();
    if (to.row == 1 && to.col == 1) best = 3;  // ESC [ H
    if (from.row == to.row) {
        best = std::min(best, to.col > from.col ? relative(to.col - from.col, 'C')
                                                : relative(from.col - to.col, 'D'));
        if (from.col - to.col == 1) best = 1;  // backspace
        if (to.col == 1) best = 1;             // carriage return
    }
    if (from.col == to.col)
        best = std::min(best, to.row > from.row ? relative(to.row - from.row, 'B')
                                                : relative(from.row - to.row, 'A'));
    return best;
}

}  // namespace

// Models a plain updater: one absolute move per run of changed cells in a row, and a colour
// sequence when the style differs from the last written cell. Two adjacent default-coloured
// letters at row 2, column 5 cost 6 for the move, 8 for the colours and 2 for the text: 16 bytes.
size_t model_update_bytes(const std::vector<ScreenCell>& before,
                          const std::vector<ScreenCell>& after, int cols,
                          std::optional<ScreenPos> cursor_from,
                          std::optional<ScreenPos> cursor_to) {
    size_t bytes = 0;
    const ScreenCell* pen = nullptr;                       // colours the terminal writes with
    ScreenPos cursor = cursor_from.value_or(ScreenPos{});  // row 0: unknown
    for (size_t i = 0; i < after.size() && i < before.size(); ++i) {
        if (after[i] == before[i]) continue;
        // A run continues only if the left neighbour in the same row changed too, since writing it
        // left the cursor here. With 80 columns, index 80 starts row 2 and so always needs a move.
        bool run_goes_on =
            i > 0 && i % static_cast<size_t>(cols) != 0 && after[i - 1] != before[i - 1];
        const int row = static_cast<int>(i) / cols + 1;
        const int col = static_cast<int>(i) % cols + 1;
        if (!run_goes_on) bytes += cursor_move_to(row, col).size();
        std::string sgr = sgr_of(after[i]);
        if (pen == nullptr || sgr_of(*pen) != sgr) bytes += sgr.size();
        pen = &after[i];
        bytes += after[i].text.size();
        cursor = {row, col + 1};
    }
    if (cursor_to && *cursor_to != cursor)
        bytes += cursor_move_to(cursor_to->row, cursor_to->col).size();
    return bytes;
}

// Counts less than model_update_bytes does: colours are left out and each move takes its cheapest
// form. Two adjacent changed letters, with the cursor already on the first, cost just 2 bytes.
size_t floor_update_bytes(const std::vector<ScreenCell>& before,
                          const std::vector<ScreenCell>& after, int cols, ScreenPos cursor_from,
                          std::optional<ScreenPos> cursor_to) {
    size_t bytes = 0;
    ScreenPos cursor = cursor_from;
    for (size_t i = 0; i < after.size() && i < before.size(); ++i) {
        if (after[i] == before[i]) continue;
        const ScreenPos at{static_cast<int>(i) / cols + 1, static_cast<int>(i) % cols + 1};
        bytes += shortest_move(cursor, at) + after[i].text.size();
        cursor = {at.row, at.col + 1};
    }
    if (cursor_to) bytes += shortest_move(cursor, *cursor_to);
    return bytes;
}

std::string hex(std::string_view bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    // Iterating as unsigned char keeps bytes from 0x80 up from turning into negative indexes. ESC
    // followed by [ gives "1b 5b".
    for (unsigned char c : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

}  // namespace e2e
