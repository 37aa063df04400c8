// The two ways out of the program, both unwound to main() so the terminal is
// always restored first.
#pragma once

#include <stdexcept>
#include <string>

// The learner confirmed the exit; the program ends normally.
struct ProgramExit {};

// A file error that ends the program; what() is the message and the file it concerns,
// for example "File not found: passdef".
struct FatalError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
