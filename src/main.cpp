// Reads the command line; without options (or with a file of items that passes its
// checks) starts the console on the terminal, runs the drill, and gives the terminal
// back however the program ends.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "base/errors.h"
#include "command_line.h"
#include "console/terminal_backend.h"
#include "session/driver.h"
#include "ui/terminal_look.h"

namespace {

int run_drill(const ContentTables* own_items, const std::string& items_file, bool review) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fprintf(stderr,
                     "satzwandlerei needs a terminal: run it in an 80x25 terminal window.\n");
        return kExitUsage;
    }
    std::optional<TerminalBackend> terminal;
    try {
        terminal.emplace(terminal_look());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "satzwandlerei: %s\n", error.what());
        return kExitUsage;
    }
    try {
        Console con;
        con.backend = &*terminal;
        auto program = std::make_unique<Program>(con);
        program->own_items = own_items;
        program->own_items_file = items_file;
        program->review = review;
        try {
            run_program(*program);
        } catch (const ProgramExit&) {
            terminal->end();
            return kExitOk;
        } catch (const FatalError& error) {
            terminal->end();
            std::fprintf(stderr, "%s\n", error.what());
            std::string hint = fatal_error_hint(error, {});
            if (!hint.empty()) std::fprintf(stderr, "%s\n", hint.c_str());
            return kExitFileError;
        } catch (const TerminalGone& gone) {
            terminal->end();
            return 128 + gone.signal_number;
        }
    } catch (const std::exception& error) {
        terminal.reset();  // gives the terminal back before the message
        std::fprintf(stderr, "satzwandlerei: %s\n", error.what());
        return kExitFileError;
    }
    return kExitOk;
}

}  // namespace

int main(int argc, char* argv[]) {
    const CommandLine command = parse_command_line(argc, argv);
    if (command.action == Action::run && command.items_file.empty())
        return run_drill(nullptr, {}, command.review);
    if (command.action == Action::run) {
        // Checked in full before the terminal is taken, so every fault reaches the teacher.
        auto items = std::make_unique<ContentTables>();
        TextOut err = descriptor_out(STDERR_FILENO);
        if (const int status = load_items_file(command.items_file, *items, err); status != kExitOk)
            return status;
        return run_drill(items.get(), command.items_file, command.review);
    }
    TextOut out = descriptor_out(STDOUT_FILENO), err = descriptor_out(STDERR_FILENO);
    return perform(command, out, err);
}
