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
    // read, so a small file costs no more than its size.
    char buffer[16384];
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

FileStart read_file_start(const std::filesystem::path& file, size_t limit) {
    FileStart start;
    // Non-blocking, so that opening a pipe does not wait for a writer.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        start.error = errno;
        return start;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        start.error = errno;
    } else if (!S_ISREG(st.st_mode)) {
        start.error = ENODEV;
    } else {
        start.error = read_bounded(fd, limit, start.bytes);
        start.cut = start.bytes.size() > limit;
        if (start.cut) start.bytes.resize(limit);
        if (std::string_view(start.bytes).starts_with(kByteOrderMark))
            start.bytes.erase(0, kByteOrderMark.size());
    }
    ::close(fd);
    if (start.error != 0) start.bytes.clear();
    return start;
}
