#include "files/settings.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string_view>
#include <vector>

#include "base/errors.h"
#include "base/number_text.h"
#include "base/write_all.h"
#include "files/file_start.h"

SettingsFileCalls settings_file_calls = {
    [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
    [](int fd, const void* data, size_t size) { return ::write(fd, data, size); },
    [](int fd) { return ::fsync(fd); },
    [](int fd, off_t size) { return ::ftruncate(fd, size); },
    [](const char* from, const char* to) { return ::rename(from, to); },
};

namespace {

SettingsFileCalls& calls = settings_file_calls;

// Bytes read of a settings file: the program writes about 30, and a longer file is not one.
constexpr size_t kSettingsFileLimit = 4096;

// Not an errno: the file at the settings' name is no settings file.
constexpr int kNotASettingsFile = -1;

enum class Shape {
    settings,  // three items in the settings' shape
    cut,       // in the shape as far as it goes, but without its third item
    foreign,   // not a settings file
};

std::string_view without_blanks_around(std::string_view text) {
    const size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) return {};
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

bool only_of(std::string_view text, std::string_view allowed) {
    return text.find_first_not_of(allowed) == std::string_view::npos;
}

// A decimal number as a person writes one: a sign, digits with or without a point (".0625"
// as the program writes it), an exponent.
bool is_decimal_number(std::string_view text) {
    size_t i = 0;
    auto sign = [&] {
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    };
    auto digits = [&] {
        const size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i - from;
    };
    sign();
    size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        sign();
        if (digits() == 0) return false;
    }
    return i == text.size();
}

// Finds the three items of a settings file's text and judges its shape: line 1 only "0"
// and "1", line 2 only digits, line 3 a decimal number, blanks around each item, lines
// ended by LF or CR LF, nothing but blank lines after the third. Anything else, a file
// of text or of bytes, is not a settings file and is never taken for one.
Shape settings_items(std::string_view text, std::string_view items[3]) {
    int number = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        const std::string_view item = without_blanks_around(line);
        ++number;
        const bool fits = number == 1   ? only_of(item, "01")
                          : number == 2 ? only_of(item, "0123456789")
                          : number == 3 ? item.empty() || is_decimal_number(item)
                                        : item.empty();
        if (!fits) return Shape::foreign;
        if (number <= 3) items[number - 1] = item;
    }
    // The speed is a number: a blank third line holds no item.
    return number >= 3 && !items[2].empty() ? Shape::settings : Shape::cut;
}

// The value of a decimal number; one too small for a double stays above zero.
double number_value(std::string_view item) {
    const std::string text(item);
    double value = std::strtod(text.c_str(), nullptr);
    const bool some_digit =
        text.substr(0, text.find_first_of("eE")).find_first_of("123456789") != std::string::npos;
    if (value == 0 && some_digit) value = text.starts_with('-') ? -DBL_MIN : DBL_MIN;
    return value;
}

[[noreturn]] void fail(FileFault fault, const std::filesystem::path& file) {
    throw FatalError(fault, file);
}

FileFault write_fault(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return FileFault::disk_full;
        case EACCES:
        case EPERM:
        case EROFS:
            return FileFault::permission_denied;
        case kNotASettingsFile:
            return FileFault::not_settings;
        default:
            return FileFault::access_error;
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

// Flushes `fd` to the disk; 0 or the error number. A file system that cannot sync (EINVAL)
// keeps the data as well as it can.
int sync_file(int fd) {
    return calls.fsync(fd) != 0 && errno != EINVAL ? errno : 0;
}

// Whether the bytes read of a file are a settings file, whole or cut short: one that holds
// something else is never replaced. A byte-order mark at the start is no part of it.
bool holds_settings(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::string_view items[3];
    return text.size() <= kSettingsFileLimit && settings_items(text, items) != Shape::foreign;
}

// The names of the new files beside `target`: a dot, its name, ".saving." and six letters
// or digits. No person picks such a name, so a file of it that no save holds any more is
// the leftover of a save that was killed.
constexpr std::string_view kNameLetters = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr size_t kNameSuffixLength = 6;

std::string saving_prefix(const std::filesystem::path& target) {
    return "." + target.filename().string() + ".saving.";
}

bool is_saving_name(std::string_view name, std::string_view prefix) {
    return name.size() == prefix.size() + kNameSuffixLength && name.starts_with(prefix) &&
           only_of(name.substr(prefix.size()), kNameLetters);
}

// Removes the leftovers of killed saves beside `target`: regular files of this user with
// exactly a new file's name that no running save holds (a save locks its new file). Nothing
// else is ever removed.
void remove_leftovers(const std::filesystem::path& target) {
    const std::string prefix = saving_prefix(target);
    const std::filesystem::path folder = target.parent_path();
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return;
    const int dir_fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (!is_saving_name(entry->d_name, prefix)) continue;
        int fd = ::openat(dir_fd, entry->d_name,
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat opened {};
        struct stat named {};
        // The name is removed only while it still names the file judged and locked.
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dir_fd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_ino == opened.st_ino && named.st_dev == opened.st_dev)
            ::unlinkat(dir_fd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

// Creates the new file beside `target` under a name no file has yet, and locks it for as
// long as it is open. O_EXCL refuses a name that exists, a link included, so a link
// planted there never receives the settings, and two programs in one folder never share
// a file.
int create_beside(const std::filesystem::path& target, mode_t mode, std::filesystem::path& temp) {
    static std::minstd_rand names(std::random_device{}() ^ static_cast<unsigned>(::getpid()));
    const std::string prefix = saving_prefix(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned long value = names();
        std::string name = prefix;
        for (size_t i = 0; i < kNameSuffixLength; ++i, value /= kNameLetters.size())
            name += kNameLetters[value % kNameLetters.size()];
        temp = target.parent_path() / name;
        int fd =
            calls.open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) ::flock(fd, LOCK_EX | LOCK_NB);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Writes the old bytes back after a failed rewrite in place, as well as the disk allows.
void put_back(int fd, const std::string& old) {
    if (::lseek(fd, 0, SEEK_SET) == 0 && write_all(fd, old, calls.write) == 0 &&
        calls.ftruncate(fd, static_cast<off_t>(old.size())) == 0)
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
    if (error == 0) error = read_bounded(fd, kSettingsFileLimit, old);
    if (error == 0 && !holds_settings(old)) error = kNotASettingsFile;
    // Reserve the blocks first, so a full disk refuses before a byte is changed.
    if (error == 0 &&
        ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(text.size())) != 0 &&
        (errno == ENOSPC || errno == EDQUOT || errno == EFBIG))
        error = errno;
    if (error == 0) {
        // At the start: the read above moved no offset.
        ssize_t n;
        do {
            n = calls.write(fd, text.data(), text.size());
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
// The new file takes the old one's owner, group and mode before it takes its place, and
// stays open, and so locked, until it has.
int replace_once(const std::filesystem::path& target, const std::string& text,
                 const struct stat* old) {
    std::filesystem::path temp;
    // A new file gets the usual mode (0666 less the umask); a replacement the old one's.
    int fd = create_beside(target, old ? 0600 : 0666, temp);
    if (fd < 0) return errno;
    int error = write_all(fd, text, calls.write);
    if (error == 0 && old && ::fchown(fd, old->st_uid, old->st_gid) != 0) error = errno;
    if (error == 0 && old && ::fchmod(fd, old->st_mode & 07777) != 0) error = errno;
    if (error == 0) error = sync_file(fd);
    if (error == 0 && calls.rename(temp.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) ::unlink(temp.c_str());
    ::close(fd);
    return error;
}

// Another program's save may take the new file for a leftover in the moment between its
// creation and its lock; the rename then finds it gone, and the save starts again.
int replace(const std::filesystem::path& target, const std::string& text, const struct stat* old) {
    int error = ENOENT;
    for (int attempt = 0; attempt < 3 && error == ENOENT; ++attempt)
        error = replace_once(target, text, old);
    return error;
}

// The switches at the first `count` places of `line`: "1" is on, anything else (a hand
// written digit, or a place the line does not reach) is off, the two values the check
// lists write. What the line holds past them goes to `rest` as it is.
template <size_t count>
std::array<bool, count> read_switches(std::string_view line, std::string& rest) {
    std::array<bool, count> on{};
    for (size_t i = 0; i < count; ++i) on[i] = i < line.size() && line[i] == '1';
    rest = line.size() > count ? std::string(line.substr(count)) : std::string();
    return on;
}

char switch_char(bool on) {
    return on ? '1' : '0';
}

// The nearest of the thirteen praise speeds: 256 for anything above it, 1 for anything
// that is not a positive number.
float praise_speed_near(double speed) {
    if (!(speed > 0)) return 1;  // not a positive number
    if (speed >= kSlowestPraiseSpeed) return kSlowestPraiseSpeed;
    // The nearest of the thirteen values; a tie goes to the faster one.
    float best = kFastestPraiseSpeed;
    for (float value = kFastestPraiseSpeed; value <= kSlowestPraiseSpeed; value *= 2)
        if (std::fabs(value - speed) < std::fabs(best - speed)) best = value;
    return best;
}

}  // namespace

void load_settings(Settings& settings, const std::filesystem::path& file) {
    // Only a regular file is read: a folder, a pipe or a link that leads nowhere is no
    // settings file.
    const FileStart start = read_file_start(file, kSettingsFileLimit);
    if (start.error != 0) fail(read_fault(start.error), file);
    std::string_view items[3];
    const Shape shape = start.cut ? Shape::foreign : settings_items(start.bytes, items);
    if (shape == Shape::foreign) fail(FileFault::not_settings, file);
    if (shape == Shape::cut) fail(FileFault::cut_short, file);

    settings.tenses.on = read_switches<kTenseCount>(items[0], settings.tense_rest);
    // With no tense on, no question could be asked: every tense is practised.
    if (settings.tenses == TenseSet{.on = {}}) settings.tenses = TenseSet{};
    const auto options = read_switches<kOptionCount>(items[1], settings.option_rest);
    for (size_t i = 0; i < options.size(); ++i) kOptionSwitches[i].set(settings, options[i]);
    settings.praise_speed = praise_speed_near(number_value(items[2]));
}

std::string settings_text(const Settings& settings) {
    std::string tenses;
    for (Tense t : kTenses) tenses += switch_char(settings.tenses[t]);
    std::string options;
    for (const OptionSwitch& option : kOptionSwitches) options += switch_char(option.on(settings));
    return tenses + settings.tense_rest + "\r\n" + options + settings.option_rest + "\r\n" +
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
        if (error == ENOENT && ::lstat(file.c_str(), &link) == 0) fail(FileFault::not_found, file);
        if (error != ENOENT) fail(write_fault(error), file);
    }
    if (exists && !S_ISREG(old.st_mode)) fail(FileFault::not_found, file);
    if (exists && !may_write(old)) fail(FileFault::permission_denied, file);
    if (exists) {
        const FileStart start = read_file_start(file, kSettingsFileLimit);
        if (start.error != 0) fail(read_fault(start.error), file);
        if (start.cut || !holds_settings(start.bytes)) fail(FileFault::not_settings, file);
    }

    // A link is followed, so the file it names is the one brought up to date.
    std::filesystem::path target = file;
    if (exists) {
        char* real = ::realpath(file.c_str(), nullptr);
        if (real == nullptr) fail(FileFault::not_found, file);
        target = real;
        std::free(real);
    }
    remove_leftovers(target);
    int error = replace(target, text, exists ? &old : nullptr);
    if (error == 0)
        error = sync_folder(target.parent_path());
    else if (exists && takes_no_new_file(error))
        // A folder that takes no new file, or a new file that cannot take the old one's
        // owner or place: the file itself is rewritten, as its permission allows.
        error = rewrite_in_place(target, text);
    if (error != 0) fail(write_fault(error), file);
}
