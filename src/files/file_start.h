// The start of a data file, read up to a bound: no file, however large, holds the program
// up for more than a moment, and nothing but a regular file is read at all.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

struct FileStart {
    int error = 0;      // 0, or the errno of the failure (ENODEV: not a regular file)
    std::string bytes;  // the first bytes of the file, without a UTF-8 byte-order mark
    bool cut = false;   // the file goes on past the bound
};

// Reads up to `limit` bytes from the start of `file`, following a link. A pipe or a device
// is never opened for long and never read: it cannot hold the read up.
FileStart read_file_start(const std::filesystem::path& file, size_t limit);

// What a failure of read_file_start is called in a fatal error's message: "File not found",
// "Permission denied" or "Path/File access error".
std::string read_error_name(int error);
