// Replacing a file's whole text so that a failure at any moment leaves the old text or the
// new one, never a cut or empty file, and never a file of another kind overwritten.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string_view>

// What a file must hold to be replaced: its first `limit` bytes, and one past them, are
// read and judged.
struct FileKind {
    size_t limit;                          // bytes that such a file holds at most
    bool (*holds)(std::string_view text);  // whether the bytes read are of this kind
};

// Not an errno: the file holds something other than its kind.
constexpr int kNotItsKind = -1;

// Whether the file's own permission bits let this user write it: the owner's bits for its
// owner, the group's for a member of its group, the others' for everyone else. Root is no
// exception: whoever took the write bits away protected the file on purpose.
bool may_write(const struct stat& file);

// Replaces `target` (a path with its links resolved) with `text`, every step relative to
// its folder opened once: a new file, a dot, the target's name, ".saving." and six letters
// or digits, is written beside it, takes the old file's mode (`old`, or none for a new
// file) and its owner and group where the owner is this user, and is renamed over it
// unless another file has taken the target's name meanwhile (EBUSY: that file is kept);
// the folder is synced. Files of the new file's name that a killed save left are removed
// first. Only a folder that takes no new file gets the file rewritten in place, once the
// file opened is judged again to be writable and of its `kind`. 0, or the error number
// (kNotItsKind).
int replace_file(const std::filesystem::path& target, std::string_view text, const struct stat* old,
                 FileKind kind);

// The system calls through which replace_file writes: the real ones, unless a test puts in
// one that fails.
struct ReplaceCalls {
    int (*openat)(int dir, const char* name, int flags, mode_t mode);
    ssize_t (*write)(int fd, const void* data, size_t size);
    int (*fsync)(int fd);
    int (*ftruncate)(int fd, off_t size);
    int (*renameat)(int dir, const char* from, const char* to);  // within the folder `dir`
};
extern ReplaceCalls replace_calls;
