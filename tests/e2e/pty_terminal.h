// Runs a program in a pseudo-terminal behind a terminal emulator (libvterm), for the
// end-to-end tests and the benchmarks: keys go in as a terminal sends them; the
// emulator's cells, colours and modes and every byte the program wrote come out.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace e2e {

using Millis = std::chrono::milliseconds;

// The built program and the key and signal probes of the tests.
const char* program_path();
const char* key_probe_path();
const char* signal_probe_path();

// A fresh temporary folder holding copies of the program's data files; removed at the end.
class RunFolder {
  public:
    RunFolder();
    ~RunFolder();
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

struct Options {
    int rows = 25;
    int cols = 80;
    std::string term = "xterm-256color";
    std::string locale = "C.UTF-8";  // LC_ALL of the program
    bool utf8 = true;                // the terminal reads UTF-8; false: one byte a character
    bool stdin_tty = true;           // false: standard input is /dev/null
    bool stdout_tty = true;          // false: standard output is /dev/null
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> env;  // more environment variables
};

// One cell of the emulator. Colours are palette indexes, -1 for the terminal's default.
struct ScreenCell {
    std::string text;  // UTF-8
    int fg = -1;
    int bg = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool underline = false;
    bool operator==(const ScreenCell&) const = default;
};

// A 1-based row and column of the screen.
struct ScreenPos {
    int row = 0;
    int col = 0;
    bool operator==(const ScreenPos&) const = default;
};

struct ExitStatus {
    bool exited = false;  // ended through exit(); otherwise killed by `signal`
    int code = -1;
    int signal = 0;
};

class Terminal {
  public:
    Terminal(const std::string& program, const std::filesystem::path& dir, Options options = {});
    ~Terminal();  // kills the program if it still runs
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    pid_t pid() const { return pid_; }

    // Input as the terminal would send it.
    void send(std::string_view bytes);
    // Changes the window size, as a terminal window does (the program gets SIGWINCH).
    void resize(int rows, int cols);
    void kill(int sig);
    // Ctrl+Z as a shell handles it when another process of the job stopped first (make,
    // under `make run`): the shell takes the terminal back before the program has stopped,
    // and gives it back and continues the job once it has.
    void stop_after_shell_took_terminal();
    // Closes the terminal side: the program's terminal hangs up.
    void hang_up();

    // Waits until the program sleeps in poll(), waiting for input (where a person's key
    // or signal finds it, rather than in the middle of an update).
    bool wait_idle(Millis limit = Millis(3000));
    // Waits until the program has stopped itself (after SIGTSTP).
    bool wait_stopped(Millis limit = Millis(3000));
    // Waits until the program has read everything sent to it.
    bool wait_input_read(Millis limit = Millis(3000));
    // Bytes the program has read so far (from any file), from /proc.
    long bytes_read() const;
    // Feeds bytes to the emulator as if another program (the shell) wrote them.
    void shell_output(std::string_view bytes);
    // Reads the program's output until `done` holds or `limit` passes; true if it held.
    bool wait_until(const std::function<bool()>& done, Millis limit = Millis(3000));
    // Waits until `text` (UTF-8) stands at the 1-based row and column.
    bool wait_for_text(int row, int col, std::string_view text, Millis limit = Millis(3000));
    // Reads output until nothing has come for `quiet`; false if output never paused in `limit`.
    bool wait_quiet(Millis quiet, Millis limit = Millis(3000));
    // Waits for the program to end, reading its last output; nothing if it still runs.
    std::optional<ExitStatus> wait_exit(Millis limit = Millis(3000));

    // The emulator's screen, 1-based rows and columns.
    ScreenCell cell(int row, int col) const;
    std::string text(int row, int col, int length) const;
    std::string row_text(int row) const;
    std::string screen_text() const;           // all rows, each ending in a line end
    std::vector<ScreenCell> snapshot() const;  // every cell, row by row
    int rows() const { return rows_; }
    int cols() const { return cols_; }
    bool alt_screen() const { return alt_screen_; }
    bool cursor_visible() const { return cursor_visible_; }
    ScreenPos cursor_position() const;
    int bells() const { return bells_; }

    // Terminal modes of the pseudo-terminal now, and as they were before the program ran.
    termios modes() const;
    const termios& initial_modes() const { return initial_modes_; }

    // Every byte the program wrote to the terminal.
    const std::string& output() const { return output_; }

    // Handlers for the emulator (public only for its C callbacks).
    void on_property(int prop, bool value);
    void on_bell() { ++bells_; }
    void on_reply(const char* bytes, size_t length);

  private:
    // Waits up to `timeout` for output or the program's end and feeds what came in.
    void pump(Millis timeout);
    void read_available();
    bool reap(bool block);

    pid_t pid_ = -1;          // the program
    pid_t session_pid_ = -1;  // the process that plays the login shell around it
    int master_ = -1;         // our side of the pseudo-terminal
    int slave_ = -1;          // kept open so the modes can be read after the program ends
    int report_ = -1;         // the session reports the program's pid and wait status here
    int control_ = -1;        // requests to the session (a stop as a shell sees it)
    std::optional<ExitStatus> exit_;
    termios initial_modes_{};
    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    int rows_;
    int cols_;
    bool alt_screen_ = false;
    bool cursor_visible_ = true;
    int bells_ = 0;
    std::string output_;
    long read_goal_ = 0;  // bytes_read() once the program has read all we sent
};

// Yardsticks for the bytes of a screen update (the changed cells between two snapshots).
//
// The model of an escape-sequence writer: for each run of changed cells in a row an
// absolute cursor move, the colours where they change, and the characters; then an
// absolute move to `cursor_to` if the cursor is to be shown elsewhere than where the
// writing left it (or, with nothing written, than `cursor_from`). A writer that sends about
// this much wastes nothing worth having; it is no minimum.
size_t model_update_bytes(const std::vector<ScreenCell>& before,
                          const std::vector<ScreenCell>& after, int cols,
                          std::optional<ScreenPos> cursor_from = std::nullopt,
                          std::optional<ScreenPos> cursor_to = std::nullopt);
// The floor: the changed characters and the shortest cursor moves between them, from where
// the cursor stands (`cursor_from`) to where it is to be shown (`cursor_to`, if anywhere);
// no colours. No terminal writer can send less.
size_t floor_update_bytes(const std::vector<ScreenCell>& before,
                          const std::vector<ScreenCell>& after, int cols, ScreenPos cursor_from,
                          std::optional<ScreenPos> cursor_to = std::nullopt);

// Hex bytes of a text, for failure messages ("1b 5b 41").
std::string hex(std::string_view bytes);

}  // namespace e2e
