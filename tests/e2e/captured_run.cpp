/*
 * Starts a program in a forked child and collects its two output streams and its exit status. The
 * output goes to unnamed temporary files rather than pipes: they take it without a reader, so the
 * parent can wait for the end first and read afterwards. The same path serves as a probe for
 * whether file permissions can be made to bind.
 */
#include "captured_run.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>

namespace e2e {

namespace {

constexpr int kCannotSetUp = 125;  // the child's status when it could not prepare the run

// Drops, for the programs this process starts, the capabilities with which root passes
// over file permissions.
bool drop_file_powers() {
    // Dropping from the bounding set takes effect at the next exec, where root would otherwise
    // regain these powers.
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
        if (prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0) return false;
    return true;
}

std::string read_all(int fd) {
    std::string text;
    // The child wrote through a copy of this descriptor and both share one file position, now at
    // the end; without going back nothing would be read.
    lseek(fd, 0, SEEK_SET);
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    return text;
}

int temp_file() {
    char name[] = "/tmp/satz-captured-XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), "mkstemp");
    // The open descriptor keeps the file alive without a name, so it vanishes once the last
    // descriptor is closed, even after a crash.
    unlink(name);
    return fd;
}

}  // namespace

Captured run_captured(const std::string& program, const std::vector<std::string>& args,
                      const std::filesystem::path& dir, const RunSetup& setup) {
    int out_fd = temp_file();
    int err_fd = temp_file();
    pid_t pid = fork();
    if (pid < 0) throw std::system_error(errno, std::generic_category(), "fork");
    if (pid == 0) {
        int null_fd = open("/dev/null", O_RDONLY);
        // From here failures leave through _exit, which skips the exit handlers and the output
        // buffers copied from the parent.
        if (null_fd < 0 || dup2(null_fd, STDIN_FILENO) < 0 || dup2(out_fd, STDOUT_FILENO) < 0 ||
            dup2(err_fd, STDERR_FILENO) < 0)
            _exit(kCannotSetUp);
        // An ignored signal stays ignored across exec, so the defaults are set back here.
        for (int sig : {SIGPIPE, SIGINT, SIGTERM, SIGHUP}) signal(sig, SIG_DFL);
        for (const std::string& entry : setup.env) {
            size_t equals = entry.find('=');
            if (equals == std::string::npos)
                unsetenv(entry.c_str());
            else
                setenv(entry.substr(0, equals).c_str(), entry.c_str() + equals + 1, 1);
        }
        if (setup.file_permissions_bind && geteuid() == 0 && !drop_file_powers())
            _exit(kCannotSetUp);
        // Comes before exec, so a relative program path containing a slash is resolved from `dir`.
        if (chdir(dir.c_str()) != 0) _exit(kCannotSetUp);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execvp(program.c_str(), argv.data());
        _exit(127);
    }
    Captured result;
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) break;
        if (std::chrono::steady_clock::now() > deadline) {
            // SIGKILL cannot be caught, so the blocking wait that follows ends soon and reaps the
            // child. A killed child gives exited = false and status -1.
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    result.exited = WIFEXITED(status);
    result.status = result.exited ? WEXITSTATUS(status) : -1;
    result.out = read_all(out_fd);
    result.err = read_all(err_fd);
    close(out_fd);
    close(err_fd);
    return result;
}

bool can_bind_file_permissions() {
    char name[] = "/tmp/satz-locked-XXXXXX";
    if (mkdtemp(name) == nullptr) return false;
    std::filesystem::path locked = name;
    chmod(name, 0555);
    Captured probe = run_captured("/bin/sh", {"-c", "echo > probe"}, locked, {{}, true});
    // A status of 125 means the child never reached the shell, so that failure does not count as a
    // refused write.
    bool bound = probe.exited && probe.status != 0 && probe.status != kCannotSetUp &&
                 !std::filesystem::exists(locked / "probe");
    chmod(name, 0755);
    std::error_code ec;
    std::filesystem::remove_all(locked, ec);
    return bound;
}

}  // namespace e2e
