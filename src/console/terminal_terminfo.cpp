// What the terminal's description (terminfo) says: whether the terminal can be used at all,
// the bytes that leave and take back curses' screen, and the sequences of the keys the
// program knows.
#include <unistd.h>

#include "console/keys.h"
#include "console/terminal_state.h"

// The terminfo header defines a macro for every capability name (lines, bell, ...), so it
// comes last, and no other file of the back-end sees it.
#include <term.h>

namespace {

// Key capabilities of terminfo and the keys they stand for (0: Enter).
struct TerminfoKey {
    const char* capability;
    int scan;
};
constexpr TerminfoKey kTerminfoKeys[] = {
    {"kf1", scan::kF1},   {"kf2", scan::kF2},     {"kf3", scan::kF3},     {"kf4", scan::kF4},
    {"kf5", scan::kF5},   {"kf6", scan::kF6},     {"kf7", scan::kF7},     {"kf8", scan::kF8},
    {"kf9", scan::kF9},   {"kf10", scan::kF10},   {"khome", scan::kHome}, {"kfnd", scan::kHome},
    {"ka1", scan::kHome}, {"kend", scan::kEnd},   {"kslt", scan::kEnd},   {"kc1", scan::kEnd},
    {"kpp", scan::kPgUp}, {"ka3", scan::kPgUp},   {"knp", scan::kPgDn},   {"kc3", scan::kPgDn},
    {"kcuu1", scan::kUp}, {"kcud1", scan::kDown}, {"kcub1", scan::kLeft}, {"kcuf1", scan::kRight},
    {"kent", 0},
};

}  // namespace

namespace terminal {

// Reads the terminal's description before curses starts: a failing newterm() leaks, and
// a terminal without cursor addressing (TERM=dumb, a printing terminal) would scribble.
bool terminal_is_usable() {
    int error = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) return false;
    char* cup = tigetstr("cup");
    bool usable = cup != nullptr && cup != reinterpret_cast<char*>(-1);
    del_curterm(cur_term);
    return usable;
}

// What ending curses sends, for a signal handler to send when the main flow cannot:
// plain colours, the cursor to the bottom row and visible, the keypad back in its normal
// mode, and the screen from before the program.
std::string leave_sequence(int rows) {
    std::string bytes;
    auto add = [&](const char* capability) {
        const char* text = tigetstr(capability);
        if (text != nullptr && text != reinterpret_cast<char*>(-1)) bytes += text;
    };
    add("sgr0");
    add("op");
    const char* cup = tigetstr("cup");
    if (cup != nullptr && cup != reinterpret_cast<char*>(-1)) {
        const char* moved = tiparm(cup, rows > 0 ? rows - 1 : 0, 0);
        if (moved != nullptr) bytes += moved;
    }
    add("cnorm");
    add("rmkx");
    add("rmcup");
    return bytes;
}

// What taking the terminal back after a stop sends: curses' screen and the keypad mode.
std::string enter_sequence() {
    std::string bytes;
    for (const char* capability : {"smcup", "smkx"}) {
        const char* text = tigetstr(capability);
        if (text != nullptr && text != reinterpret_cast<char*>(-1)) bytes += text;
    }
    return bytes;
}

// The sequences the terminal's description gives for the keys the program knows; the
// decoder tries them before its own. Only escape sequences: a single byte is a key
// already.
std::vector<KeySequence> terminfo_keys() {
    std::vector<KeySequence> keys;
    for (const auto& k : kTerminfoKeys) {
        const char* bytes = tigetstr(k.capability);
        if (bytes == nullptr || bytes == reinterpret_cast<char*>(-1)) continue;
        if (bytes[0] != '\033' || bytes[1] == '\0') continue;
        keys.push_back({bytes, k.scan == 0 ? std::string(1, kEnter) : extended_key(k.scan)});
    }
    return keys;
}

}  // namespace terminal
