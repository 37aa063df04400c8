#include "ui/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "console/console.h"
#include "console/errors.h"

namespace {

// A settings item: text from the first non-blank character up to a comma or the line end.
std::string item_of(const std::string& line) {
    size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) return "";
    return line.substr(start, line.find(',', start) - start);
}

// Writes all of `text` to `fd` and flushes it to the disk; 0 or the error number.
int write_all(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<size_t>(n);
    }
    return ::fsync(fd) != 0 && errno != EINVAL ? errno : 0;
}

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& file) {
    throw FatalError(what + ": " + file.string());
}

std::string write_error_name(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return "Disk full";
        case EACCES:
        case EPERM:
        case EROFS:
            return "Permission denied";
        default:
            return "Path/File access error";
    }
}

void pad_and_enable(std::string& flags, size_t count) {
    if (flags.size() < count) flags.append(count - flags.size(), '0');
}

}  // namespace

void normalize_settings(Settings& settings) {
    pad_and_enable(settings.tense_flags, 7);
    pad_and_enable(settings.option_flags, 8);
    if (settings.tense_flags.substr(0, 7).find('1') == std::string::npos)
        settings.tense_flags.replace(0, 7, "1111111");

    float speed = settings.praise_speed;
    if (!(speed > 0) || !std::isfinite(speed)) {
        settings.praise_speed = 1;
        return;
    }
    // The nearest of the thirteen values; a tie goes to the faster one.
    float best = kFastestPraiseSpeed;
    for (float value = kFastestPraiseSpeed; value <= kSlowestPraiseSpeed; value *= 2)
        if (std::fabs(value - speed) < std::fabs(best - speed)) best = value;
    settings.praise_speed = best;
}

void load_settings(Settings& settings, const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) fail("File not found", file);

    std::vector<std::string> items;
    std::string line;
    while (items.size() < 3 && std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        items.push_back(item_of(line));
    }
    // The speed is a number: a blank third line holds no item.
    if (items.size() < 3 || items[2].empty()) fail("Input past end of file", file);

    settings.tense_flags = items[0];
    settings.option_flags = items[1];
    char* end = nullptr;
    double speed = std::strtod(items[2].c_str(), &end);
    settings.praise_speed = end == items[2].c_str() ? 0.0f : static_cast<float>(speed);
    normalize_settings(settings);
}

std::string settings_text(const Settings& settings) {
    return settings.tense_flags + "\r\n" + settings.option_flags + "\r\n" +
           number_text(settings.praise_speed) + "\r\n";
}

void save_settings(const Settings& settings, const std::filesystem::path& file) {
    std::string text = settings_text(settings);
    // A link is followed, so the file it names is the one brought up to date.
    std::error_code ec;
    std::filesystem::path target =
        std::filesystem::is_symlink(file, ec) ? std::filesystem::weakly_canonical(file, ec) : file;
    if (target.empty()) target = file;
    struct stat old_file {};
    mode_t mode = ::stat(target.c_str(), &old_file) == 0 ? (old_file.st_mode & 07777) : 0644;

    // Written beside the old file and renamed over it, so a failure never leaves a cut file.
    std::filesystem::path temp = target;
    temp += ".new";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        int error = errno;
        // A folder that takes no new file: the file itself is rewritten, as it still may be.
        if (error == EACCES || error == EPERM || error == EROFS) {
            int in_place = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
            if (in_place >= 0) {
                int write_error = write_all(in_place, text);
                if (::close(in_place) != 0 && write_error == 0) write_error = errno;
                if (write_error == 0) return;
                error = write_error;
            }
        }
        fail(write_error_name(error), file);
    }
    int error = write_all(fd, text);
    if (error == 0 && ::fchmod(fd, mode) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temp.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        fail(write_error_name(error), file);
    }
}
