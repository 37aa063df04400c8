// The two ways out of the program, both unwound to main() so the terminal is
// always restored first, and the faults a file can have.
#pragma once

#include <cstddef>
#include <filesystem>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// The learner confirmed the exit; the program ends normally.
struct ProgramExit {};

// What is wrong with a file the program reads or writes.
enum class FileFault {
    not_found,          // nothing there, a link to nowhere, or no regular file
    permission_denied,  // this user may not read or write it
    access_error,       // any other failure of the system
    disk_full,          // the disk took no more
    not_settings,       // a file at the settings' name that holds something else
    cut_short,          // a settings file that ends before its third item
};

// The words a message about each fault starts with, in the order of FileFault.
inline constexpr std::string_view kFileFaultTexts[] = {
    "File not found", "Permission denied",   "Path/File access error",
    "Disk full",      "Not a settings file", "Input past end of file",
};
static_assert(std::size(kFileFaultTexts) == static_cast<size_t>(FileFault::cut_short) + 1,
              "every file fault has its text");

constexpr std::string_view fault_text(FileFault fault) {
    return kFileFaultTexts[static_cast<size_t>(fault)];
}

// A message about a file: its fault and the file, "File not found: passdef".
inline std::string fault_message(FileFault fault, const std::filesystem::path& file) {
    return std::string(fault_text(fault)) + ": " + file.string();
}

// The fault a failed read of a file reports, from its error number (ENODEV: not a
// regular file).
FileFault read_fault(int error);

// An error that ends the program; what() is the message, for a file its fault and the
// file it concerns, for example "File not found: passdef".
struct FatalError : std::runtime_error {
    explicit FatalError(const std::string& message) : std::runtime_error(message) {}
    FatalError(FileFault file_fault, const std::filesystem::path& path)
        : std::runtime_error(fault_message(file_fault, path)), fault(file_fault), file(path) {}

    std::optional<FileFault> fault;  // what is wrong, when a file is the trouble
    std::filesystem::path file;      // that file, as the program named it
};
