// Runs a program without a terminal, as a script or another program would: standard
// input from /dev/null, standard output and standard error caught apart.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

struct Captured {
    bool exited = false;  // ended through exit(); false if killed or never started
    int status = -1;      // its exit status
    std::string out;      // what it wrote to standard output
    std::string err;      // what it wrote to standard error
};

struct RunSetup {
    std::vector<std::string> env;  // "NAME=value" sets a variable, "NAME" removes it
    // Runs without the root powers that pass over file permissions, so a folder that is
    // not writable is not writable for the program either (no change for other users).
    bool file_permissions_bind = false;
};

// Runs `program` (a path, or a name looked up in PATH) with `args` in the folder `dir`
// and waits for its end, killing it after 20 s.
Captured run_captured(const std::string& program, const std::vector<std::string>& args,
                      const std::filesystem::path& dir, const RunSetup& setup = {});

// The program's file permissions bind a program run with file_permissions_bind: false
// where this process cannot give up its root powers over them.
bool can_bind_file_permissions();

}  // namespace e2e
