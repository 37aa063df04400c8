#include "ui/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <vector>

#include "console/console.h"
#include "console/errors.h"

SettingsFileCalls settings_file_calls = {
    [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
    [](int fd, const void* data, size_t size, off_t offset) {
        return ::pwrite(fd, data, size, offset);
    },
    [](int fd) { return ::fsync(fd); },
    [](int fd, off_t size) { return ::ftruncate(fd, size); },
    [](const char* from, const char* to) { return ::rename(from, to); },
};

namespace {

SettingsFileCalls& calls = settings_file_calls;

// A settings item: text from the first non-blank character up to a comma or the line end.
std::string item_of(const std::string& line) {
    size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) return "";
    return line.substr(start, line.find(',', start) - start);
}

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& file) {
    throw FatalError(what + ": " + file.string());
}

std::string write_error_name(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return "Disk full";
        case EACCES:
        case EPERM:
        case EROFS:
            return "Permission denied";
        default:
            return "Path/File access error";
    }
}

bool in_group(gid_t gid) {
    if (gid == ::getegid()) return true;
    int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(static_cast<size_t>(std::max(count, 0)));
    count = ::getgroups(static_cast<int>(groups.size()), groups.data());
    return std::find(groups.begin(), groups.begin() + std::max(count, 0), gid) != groups.end();
}

// Whether the file's own permission bits let this user write it: the owner's bits for its
// owner, the group's for a member of its group, the others' for everyone else. Root is no
// exception: whoever took the write bits away protected the file on purpose.
bool may_write(const struct stat& file) {
    if (file.st_uid == ::geteuid()) return file.st_mode & S_IWUSR;
    if (in_group(file.st_gid)) return file.st_mode & S_IWGRP;
    return file.st_mode & S_IWOTH;
}

// Errors of the replacement that say the folder takes no new file (or not one with the old
// file's owner), while the file itself may still be rewritten.
bool takes_no_new_file(int error) {
    return error == EACCES || error == EPERM || error == ENOSPC || error == EDQUOT;
}

// Writes all of `text` from the start of `fd`; 0 or the error number (a write that
// stores nothing counts as a full disk).
int write_all(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n =
            calls.pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : ENOSPC;
        done += static_cast<size_t>(n);
    }
    return 0;
}

// Flushes `fd` to the disk; 0 or the error number. A file system that cannot sync (EINVAL)
// keeps the data as well as it can.
int sync_file(int fd) {
    return calls.fsync(fd) != 0 && errno != EINVAL ? errno : 0;
}

// Appends the whole file to `text`; 0 or the error number.
int read_all(int fd, std::string& text) {
    char buffer[4096];
    for (;;) {
        ssize_t n = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(text.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return 0;
        text.append(buffer, static_cast<size_t>(n));
    }
}

// Creates the new file beside `target` under a name no file has yet. O_EXCL refuses a
// name that exists, a link included, so a link planted there never receives the settings,
// and two programs in one folder never share a file.
int create_beside(const std::filesystem::path& target, mode_t mode, std::filesystem::path& temp) {
    static std::minstd_rand names(std::random_device{}() ^ static_cast<unsigned>(::getpid()));
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned long value = names();
        std::string suffix = ".";
        for (int i = 0; i < 6; ++i, value /= 36)
            suffix += "0123456789abcdefghijklmnopqrstuvwxyz"[value % 36];
        temp = target;
        temp += suffix;
        int fd =
            calls.open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Writes the old bytes back after a failed rewrite in place, as well as the disk allows.
void put_back(int fd, const std::string& old) {
    if (write_all(fd, old) == 0 && calls.ftruncate(fd, static_cast<off_t>(old.size())) == 0)
        sync_file(fd);
}

// Rewrites the file itself, for a folder that takes no new file. This cannot be atomic:
// the old bytes are read first and the room for the new ones reserved, the new bytes go in
// one write, and after any failure the old bytes are written back. What remains unguarded
// is a crash or power loss in the middle, and a disk that refuses the old bytes too.
int rewrite_in_place(const std::filesystem::path& target, const std::string& text) {
    int fd = calls.open(target.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0);
    if (fd < 0) return errno;
    struct stat file {};
    std::string old;
    int error = ::fstat(fd, &file) != 0 ? errno : 0;
    // The file opened is judged again: it may not be the one judged before.
    if (error == 0 && (!S_ISREG(file.st_mode) || !may_write(file))) error = EACCES;
    if (error == 0) error = read_all(fd, old);
    // Reserve the blocks first, so a full disk refuses before a byte is changed.
    if (error == 0 &&
        ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(text.size())) != 0 &&
        (errno == ENOSPC || errno == EDQUOT || errno == EFBIG))
        error = errno;
    if (error == 0) {
        ssize_t n;
        do {
            n = calls.pwrite(fd, text.data(), text.size(), 0);
        } while (n < 0 && errno == EINTR);
        if (n != static_cast<ssize_t>(text.size()))
            error = n < 0 ? errno : ENOSPC;
        else if (text.size() < old.size() &&
                 calls.ftruncate(fd, static_cast<off_t>(text.size())) != 0)
            error = errno;
        else
            error = sync_file(fd);
        if (error != 0) put_back(fd, old);
    }
    ::close(fd);
    return error;
}

// Makes the rename itself last; 0 or the error number. A folder this user may not read
// cannot be opened to be synced, and is left to the system.
int sync_folder(const std::filesystem::path& folder) {
    const char* name = folder.empty() ? "." : folder.c_str();
    int fd = calls.open(name, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return 0;
    int error = sync_file(fd);
    ::close(fd);
    return error;
}

// Writes the new file beside the old one and renames it over it; 0 or the error number.
// The new file takes the old one's owner, group and mode before it takes its place.
int replace(const std::filesystem::path& target, const std::string& text, const struct stat* old) {
    std::filesystem::path temp;
    // A new file gets the usual mode (0666 less the umask); a replacement the old one's.
    int fd = create_beside(target, old ? 0600 : 0666, temp);
    if (fd < 0) return errno;
    int error = write_all(fd, text);
    if (error == 0 && old && ::fchown(fd, old->st_uid, old->st_gid) != 0) error = errno;
    if (error == 0 && old && ::fchmod(fd, old->st_mode & 07777) != 0) error = errno;
    if (error == 0) error = sync_file(fd);
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && calls.rename(temp.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) ::unlink(temp.c_str());
    return error;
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
    // Only a regular file is a settings file: a folder or a pipe of that name is not one,
    // and neither is a link that leads nowhere.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) fail("File not found", file);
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
    struct stat old {};
    bool exists = ::stat(file.c_str(), &old) == 0;
    if (!exists) {
        int error = errno;
        struct stat link {};
        // A link that leads nowhere: its file is gone, and no file is made at its end.
        if (error == ENOENT && ::lstat(file.c_str(), &link) == 0) fail("File not found", file);
        if (error != ENOENT) fail(write_error_name(error), file);
    }
    if (exists && !S_ISREG(old.st_mode)) fail("File not found", file);
    if (exists && !may_write(old)) fail("Permission denied", file);

    // A link is followed, so the file it names is the one brought up to date.
    std::filesystem::path target = file;
    if (exists) {
        char* real = ::realpath(file.c_str(), nullptr);
        if (real == nullptr) fail("File not found", file);
        target = real;
        std::free(real);
    }
    int error = replace(target, text, exists ? &old : nullptr);
    if (error == 0)
        error = sync_folder(target.parent_path());
    else if (exists && takes_no_new_file(error))
        // A folder that takes no new file, or a new file that cannot take the old one's
        // owner or place: the file itself is rewritten, as its permission allows.
        error = rewrite_in_place(target, text);
    if (error != 0) fail(write_error_name(error), file);
}
