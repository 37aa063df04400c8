// What a key asks for. Every screen that reads keys (the question screen, the answer
// entry, the menu bar and its check lists) decodes them here, once.
#pragma once

#include <string>

#include "console/console.h"

enum class CommandKind {
    none,             // an extended key with no command of its own (F3, F6, Home, ...)
    open_menu,        // F1, F2, F4, F5, F8
    show_answer,      // F10
    tense_up,         // Up; in the lists and the help menu, the row above
    tense_down,       // Down; in the lists and the help menu, the row below
    highlight_left,   // Left; on the menu bar, the item to the left
    highlight_right,  // Right; on the menu bar, the item to the right
    leave,            // Esc
    letter,           // a typed character (Enter and Space too); Alt+A/O/U/S as ä ö ü ß
};

struct Command {
    CommandKind kind = CommandKind::none;  // what the key asks for
    int menu_item = 0;                     // open_menu: 1 Help .. 5 Options
    char letter = 0;                       // letter: the CP437 character it stands for
    std::string key;                       // the key as read, in the form poll_key returns
};

// Decodes one key in the form poll_key returns it ("" decodes to none).
Command decode_key(const std::string& key);

// Waits for the next key and decodes it.
Command read_command(Console& con);

// Scan code of the command's key if it is an extended key, or -1.
int scan_of(const Command& command);

// The keys on which a pop-up of the menu bar that reads keys returns to the bar (besides
// Enter, which only the check lists hand back): Esc, F1, F2, F4, F5, F6, F8, Left and
// Right.
bool returns_to_bar(const Command& key);
