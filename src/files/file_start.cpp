#include "files/file_start.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

int read_bounded(int fd, size_t limit, std::string& text) {
    // One byte past the bound tells whether the file goes on. The text grows with what is
    // read, so a small file costs no more than its size; the buffer is one page, since every
    // page of stack a read touches stays resident for the rest of the run.
    char buffer[4096];
    while (text.size() <= limit) {
        const size_t wanted = std::min(sizeof buffer, limit + 1 - text.size());
        const ssize_t n = ::pread(fd, buffer, wanted, static_cast<off_t>(text.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    return 0;
}

namespace {

// The error number that names a file of this kind as no regular file, or 0 for a regular
// file.
int kind_error(const struct stat& st) {
    if (S_ISREG(st.st_mode)) return 0;
    return S_ISDIR(st.st_mode) ? EISDIR : ENODEV;
}

}  // namespace

int open_regular_file(const std::filesystem::path& file, int& error) {
    // Only a regular file is opened: a device is never opened (some act on an open) and a
    // pipe never waited on.
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        error = errno;
        return -1;
    }
    if ((error = kind_error(st)) != 0) return -1;
    // Non-blocking and checked again once open: something swapped in since the look above
    // is neither waited on nor read.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    if (::fstat(fd, &st) != 0)
        error = errno;
    else
        error = kind_error(st);
    if (error != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

FileStart read_file_start(const std::filesystem::path& file, size_t limit) {
    FileStart start;
    const int fd = open_regular_file(file, start.error);
    if (fd < 0) return start;
    start.error = read_bounded(fd, limit, start.bytes);
    start.cut = start.bytes.size() > limit;
    if (start.cut) start.bytes.resize(limit);
    if (std::string_view(start.bytes).starts_with(kByteOrderMark))
        start.bytes.erase(0, kByteOrderMark.size());
    ::close(fd);
    if (start.error != 0) start.bytes.clear();
    return start;
}
