#include "files/safe_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <vector>

#include "base/write_all.h"
#include "files/file_start.h"

ReplaceCalls replace_calls = {
    [](int dir, const char* name, int flags, mode_t mode) {
        return ::openat(dir, name, flags, mode);
    },
    [](int fd, const void* data, size_t size) { return ::write(fd, data, size); },
    [](int fd) { return ::fsync(fd); },
    [](int fd, off_t size) { return ::ftruncate(fd, size); },
    [](int dir, const char* from, const char* to) { return ::renameat(dir, from, dir, to); },
};

namespace {

ReplaceCalls& calls = replace_calls;

bool in_group(gid_t gid) {
    if (gid == ::getegid()) return true;
    int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(static_cast<size_t>(std::max(count, 0)));
    count = ::getgroups(static_cast<int>(groups.size()), groups.data());
    return std::find(groups.begin(), groups.begin() + std::max(count, 0), gid) != groups.end();
}

}  // namespace

bool may_write(const struct stat& file) {
    if (file.st_uid == ::geteuid()) return file.st_mode & S_IWUSR;
    if (in_group(file.st_gid)) return file.st_mode & S_IWGRP;
    return file.st_mode & S_IWOTH;
}

namespace {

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
           name.find_first_not_of(kNameLetters, prefix.size()) == std::string_view::npos;
}

// Removes the leftovers of killed saves in the folder `dir_fd`: regular files of this user
// with one link and exactly a new file's name that no running save holds (a save locks its
// new file). Nothing else is ever removed: a second link to a file is a name someone gave
// it, which a save never does.
void remove_leftovers(int dir_fd, const std::filesystem::path& target) {
    const std::string prefix = saving_prefix(target);
    const int listed = ::dup(dir_fd);
    if (listed < 0) return;
    DIR* dir = ::fdopendir(listed);
    if (dir == nullptr) {
        ::close(listed);
        return;
    }
    ::rewinddir(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (!is_saving_name(entry->d_name, prefix)) continue;
        int fd = ::openat(dir_fd, entry->d_name,
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat opened {};
        struct stat named {};
        // The name is removed only while it still names the file judged and locked.
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
            opened.st_nlink == 1 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dir_fd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_ino == opened.st_ino && named.st_dev == opened.st_dev)
            ::unlinkat(dir_fd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

// Creates the new file beside `target` under a name no file has yet, and locks it for as
// long as it is open. O_EXCL refuses a name that exists, a link included, so a link
// planted there never receives the text, and two programs in one folder never share
// a file.
int create_beside(int dir_fd, const std::filesystem::path& target, mode_t mode, std::string& temp) {
    static std::minstd_rand names(std::random_device{}() ^ static_cast<unsigned>(::getpid()));
    const std::string prefix = saving_prefix(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned long value = names();
        std::string name = prefix;
        for (size_t i = 0; i < kNameSuffixLength; ++i, value /= kNameLetters.size())
            name += kNameLetters[value % kNameLetters.size()];
        temp = name;
        int fd = calls.openat(dir_fd, temp.c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) ::flock(fd, LOCK_EX | LOCK_NB);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Writes the old bytes back after a failed rewrite in place, as well as the disk allows.
void put_back(int fd, std::string_view old) {
    if (::lseek(fd, 0, SEEK_SET) == 0 && write_all(fd, old, calls.write) == 0 &&
        calls.ftruncate(fd, static_cast<off_t>(old.size())) == 0)
        sync_file(fd);
}

// Rewrites the file itself, for a folder that takes no new file. This cannot be atomic:
// the old bytes are read first and the room for the new ones reserved, the new bytes go in
// one write, and after any failure the old bytes are written back. What remains unguarded
// is a crash or power loss in the middle, and a disk that refuses the old bytes too.
int rewrite_in_place(int dir_fd, const std::filesystem::path& target, std::string_view text,
                     FileKind kind) {
    int fd = calls.openat(dir_fd, target.filename().c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0);
    if (fd < 0) return errno;
    struct stat file {};
    std::string old;
    int error = ::fstat(fd, &file) != 0 ? errno : 0;
    // The file opened is judged again: it may not be the one judged before.
    if (error == 0 && (!S_ISREG(file.st_mode) || !may_write(file))) error = EACCES;
    if (error == 0) error = read_bounded(fd, kind.limit, old);
    if (error == 0 && (old.size() > kind.limit || !kind.holds(old))) error = kNotItsKind;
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

// Whether the name still holds the file judged before the save (`old`), or still nothing:
// a file put there meanwhile is kept, not replaced. What remains is the moment between this
// look and the rename, which POSIX gives no way to close.
bool still_the_judged_file(int dir_fd, const std::filesystem::path& target,
                           const struct stat* old) {
    struct stat now {};
    if (::fstatat(dir_fd, target.filename().c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0)
        return old == nullptr && errno == ENOENT;
    return old != nullptr && now.st_dev == old->st_dev && now.st_ino == old->st_ino;
}

// Writes the new file beside the old one and renames it over it; 0 or the error number.
// The new file takes the old one's owner, group and mode before it takes its place, and
// stays open, and so locked, until it has.
// The new file takes the old one's owner only where that is this user: a save never hands
// a file to someone else, who could then write what this user (root, say) reads. The
// group and mode go with the owner.
int replace_once(int dir_fd, const std::filesystem::path& target, std::string_view text,
                 const struct stat* old) {
    std::string temp;
    // A new file gets the usual mode (0666 less the umask); a replacement the old one's.
    int fd = create_beside(dir_fd, target, old ? 0600 : 0666, temp);
    if (fd < 0) return errno;
    const bool own = old && old->st_uid == ::geteuid();
    int error = write_all(fd, text, calls.write);
    if (error == 0 && own && ::fchown(fd, old->st_uid, old->st_gid) != 0) error = errno;
    if (error == 0 && old && ::fchmod(fd, old->st_mode & (own ? 07777 : 0777)) != 0) error = errno;
    if (error == 0) error = sync_file(fd);
    if (error == 0 && !still_the_judged_file(dir_fd, target, old)) error = EBUSY;
    if (error == 0 && calls.renameat(dir_fd, temp.c_str(), target.filename().c_str()) != 0)
        error = errno;
    if (error != 0) ::unlinkat(dir_fd, temp.c_str(), 0);
    ::close(fd);
    return error;
}

// Another program's save may take the new file for a leftover in the moment between its
// creation and its lock; the rename then finds it gone, and the save starts again.
int replace(int dir_fd, const std::filesystem::path& target, std::string_view text,
            const struct stat* old) {
    int error = ENOENT;
    for (int attempt = 0; attempt < 3 && error == ENOENT; ++attempt)
        error = replace_once(dir_fd, target, text, old);
    return error;
}

}  // namespace

int replace_file(const std::filesystem::path& target, std::string_view text, const struct stat* old,
                 FileKind kind) {
    // Every step works in the folder opened here: a folder swapped for a link to another
    // one while the save runs cannot send the file there.
    const std::filesystem::path folder = target.parent_path();
    const int dir_fd = calls.openat(AT_FDCWD, folder.empty() ? "." : folder.c_str(),
                                    O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dir_fd < 0) return errno;
    remove_leftovers(dir_fd, target);
    int error = replace(dir_fd, target, text, old);
    if (error == 0)
        // Makes the rename itself last.
        error = sync_file(dir_fd);
    else if (old && takes_no_new_file(error))
        // A folder that takes no new file, or a new file that cannot take the old one's
        // place: the file itself is rewritten, as its permission allows.
        error = rewrite_in_place(dir_fd, target, text, kind);
    ::close(dir_fd);
    return error;
}
