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

#include "base/enum_table.h"

// The learner confirmed the exit; the program ends normally.
struct ProgramExit {};

// What is wrong with a file the program reads or writes.
enum class FileFault {
    not_found,          // nothing there, or a link to nowhere
    folder,             // a folder where a file was asked for
    not_regular,        // a pipe, a socket or a device: nothing the program reads
    permission_denied,  // this user may not read or write it
    access_error,       // any other failure of the system
    disk_full,          // the disk took no more
    not_settings,       // a file at the settings' name that holds something else
    cut_short,          // a settings file that ends before its third item
};

// How a message names each fault: the words before and after the file's name.
struct FileFaultText {
    FileFault fault;
    std::string_view before;
    std::string_view after;
};

inline constexpr FileFaultText kFileFaultTexts[] = {
    {FileFault::not_found, "File not found: ", ""},
    {FileFault::folder, "", " is a folder, not a file"},
    {FileFault::not_regular, "", " is not a regular file"},
    {FileFault::permission_denied, "Permission denied: ", ""},
    {FileFault::access_error, "Path/File access error: ", ""},
    {FileFault::disk_full, "Disk full: ", ""},
    {FileFault::not_settings, "Not a settings file: ", ""},
    {FileFault::cut_short, "Input past end of file: ", ""},
};
static_assert(std::size(kFileFaultTexts) == static_cast<size_t>(FileFault::cut_short) + 1,
              "every file fault has its text");
static_assert(rows_in_enum_order(kFileFaultTexts, &FileFaultText::fault),
              "kFileFaultTexts lists the faults in their order");

// A message about a file: its fault and the file, "File not found: passdef" or "passdef is
// a folder, not a file".
inline std::string fault_message(FileFault fault, const std::filesystem::path& file) {
    const FileFaultText& text = kFileFaultTexts[static_cast<size_t>(fault)];
    return std::string(text.before) + file.string() + std::string(text.after);
}

// The fault a failed read of a file reports, from its error number (EISDIR: a folder;
// ENODEV: something else that is no regular file).
FileFault read_fault(int error);

// The fault a failed write reports: a full disk, a file or folder this user may not write
// (a read-only file system too), or any other failure of the system.
FileFault write_fault(int error);

// An error that ends the program; what() is the message, for a file its fault and the
// file it concerns, for example "File not found: passdef".
struct FatalError : std::runtime_error {
    explicit FatalError(const std::string& message) : std::runtime_error(message) {}
    FatalError(FileFault file_fault, const std::filesystem::path& path)
        : std::runtime_error(fault_message(file_fault, path)), fault(file_fault), file(path) {}

    std::optional<FileFault> fault;  // what is wrong, when a file is the trouble
    std::filesystem::path file;      // that file, as the program named it
};
