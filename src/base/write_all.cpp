/*
 * Loops over a caller-supplied write call until the view is empty; the two-argument form passes in
 * the system's own write for real use.
 */
#include "base/write_all.h"

#include <unistd.h>

#include <cerrno>

int write_all(int fd, std::string_view text, WriteCall write) {
    while (!text.empty()) {
        const ssize_t n = write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : ENOSPC;
        text.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
}

int write_all(int fd, std::string_view text) {
    return write_all(fd, text, ::write);
}
