// The start of a data file, read up to a bound: no file, however large, holds the program
// up for more than a moment, and nothing but a regular file is read at all.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

struct FileStart {
    int error = 0;      // 0, or the errno of the failure (EISDIR: a folder; ENODEV: a
                        //   pipe, a socket or a device)
    std::string bytes;  // the first bytes of the file, without a UTF-8 byte-order mark
    bool cut = false;   // the file goes on past the bound
};

// Reads up to `limit` bytes from the start of `file`, following a link. Only a regular
// file is read: a folder, a pipe, a socket or a device is named by its error number, a
// pipe is never waited on and a device never opened.
FileStart read_file_start(const std::filesystem::path& file, size_t limit);

// Opens `file` for reading, following a link, only when it is a regular file: the
// descriptor, or -1 with `error` set (EISDIR: a folder; ENODEV: a pipe, a socket or a
// device, which is never opened or waited on).
int open_regular_file(const std::filesystem::path& file, int& error);

// Reads `fd`, a regular file, from its start into `text`, one byte past `limit` at most,
// without moving its offset; 0 or the error number.
int read_bounded(int fd, size_t limit, std::string& text);
