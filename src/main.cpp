// Starts the console on the terminal, runs the drill, and gives the terminal back
// however the program ends.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <memory>

#include "console/errors.h"
#include "console/terminal_backend.h"
#include "session/driver.h"

int main() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fprintf(stderr,
                     "satzwandlerei needs a terminal: run it in an 80x25 terminal window.\n");
        return 2;
    }
    try {
        TerminalBackend terminal;
        Console con;
        con.backend = &terminal;
        auto program = std::make_unique<Program>(con);
        try {
            run_program(*program);
        } catch (const ProgramExit&) {
            terminal.end();
            return 0;
        } catch (const FatalError& error) {
            terminal.end();
            std::fprintf(stderr, "%s\n", error.what());
            return 1;
        } catch (const TerminalGone& gone) {
            terminal.end();
            return 128 + gone.signal_number;
        }
    } catch (const std::exception& error) {
        // The back-end's destructor has restored the terminal by now.
        std::fprintf(stderr, "satzwandlerei: %s\n", error.what());
        return 1;
    }
    return 0;
}
