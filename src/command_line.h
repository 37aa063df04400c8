// The program's command line: the options, what they print and `--init`. Nothing here
// touches the terminal; main() starts the drill only for Action::run.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/errors.h"
#include "checks/text_out.h"
#include "content/content.h"

// Exit statuses of the program (a signal that ends it gives 128 + its number).
constexpr int kExitOk = 0;
constexpr int kExitFileError = 1;
constexpr int kExitUsage = 2;  // a bad command line, or no terminal to run on

enum class Action {
    run,             // no options, or --items FILE and --review: the drill
    check,           // --check FILE
    history,         // --history [PATH]
    help,            // --help
    version,         // --version
    init,            // --init
    print_template,  // --template
    usage,           // a bad command line
};

struct CommandLine {
    Action action = Action::run;
    std::string error;       // for Action::usage: what was wrong, naming the argument
    std::string items_file;  // for Action::run and Action::check: a file of items, or ""
    // For Action::history: the record named, or "" for passlog in the folder.
    std::string record_file = {};
    bool review = false;  // for Action::run: each session first asks the items last missed
};

CommandLine parse_command_line(int argc, const char* const argv[]);

// Text for a file descriptor (standard output or error), written as it comes: an error
// keeps its place among the results also where both streams go to one terminal.
TextOut descriptor_out(int fd);

// Carries out every action but Action::run: prints to `out` (results) and `err`
// (errors), writes into `folder` for --init, and returns the exit status.
int perform(const CommandLine& command, TextOut& out, TextOut& err,
            const std::filesystem::path& folder = {});

// Reads a teacher's file of items and checks every item. When it passes, `items` holds
// the built-in short tables with the file's items, and kExitOk is returned; otherwise each
// fault is one line on `err` ("lesson3.txt:17: item 4: ...") and kExitFileError is.
int load_items_file(const std::string& file, ContentTables& items, TextOut& err);

// Prints the summary of the record `file` at `now` on `out` (the last sessions, the shares
// of the last days by tense and direction, the items missed most, the lines skipped),
// naming it `name` as given; kExitOk, also for a record not there yet (said with how one
// starts), or kExitFileError for a file that is no record or cannot be read (said on
// `err`).
int show_history(const std::filesystem::path& file, const std::string& name, std::time_t now,
                 TextOut& out, TextOut& err);

// Writes each shipped data file into `folder` where no file of that name exists, saying
// what it wrote and what it kept. Returns kExitOk, or kExitFileError after an error or
// when the passdef kept there is one the drill would refuse (said on `err`, with a hint).
int init_folder(const std::filesystem::path& folder, TextOut& out, TextOut& err);

// A second line for a fatal error's message, or "": where --init would help, it says how
// (for a file that is not in `folder`, a link that leads nowhere, a folder, pipe, socket or
// device at its name, a file that is no settings file or is cut short, or one this user
// may not read).
std::string fatal_error_hint(const FatalError& error, const std::filesystem::path& folder);
