// Writing a whole text to a file descriptor.
#pragma once

#include <sys/types.h>

#include <string_view>

// A call with the form of write(2), so that a test can put in one that fails.
using WriteCall = ssize_t (*)(int fd, const void* data, size_t size);

// Writes all of `text` to `fd` at its offset, again after an interruption or a short
// write; 0, or the error that stopped it (ENOSPC when a write stored nothing). Uses
// nothing but `write` and errno, so a signal handler may call it.
int write_all(int fd, std::string_view text, WriteCall write);
int write_all(int fd, std::string_view text);
