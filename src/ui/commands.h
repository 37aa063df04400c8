// What a key asks for. Every screen that reads keys (the question screen, the answer
// entry, the menu bar and its pop-ups, the manual viewer) decodes them here, once, and
// handles the commands with a switch that names every kind.
#pragma once

#include <span>
#include <string>

#include "base/enum_table.h"
#include "console/console.h"

enum class CommandKind {
    none,             // an extended key with no command of its own (F3, F7, F9, ...)
    open_menu,        // F1, F2, F4, F5, F8: an item of the menu bar
    reopen_menu,      // F6: on the menu bar, the open item again from its start
    show_answer,      // F10: the answer of the question
    viewer_help,      // F1 in the manual viewer: its help
    credits,          // F10 in the manual viewer: the credits
    previous,         // Up: the previous tense; the row above; in the manual, a line back
    next,             // Down: the next tense; the row below; in the manual, a line on
    highlight_left,   // Left: the part of speech to the left; on the menu bar, the item
    highlight_right,  // Right: the part of speech to the right; on the menu bar, the item
    page_back,        // PgUp: in the manual, a window back
    page_on,          // PgDn: in the manual, a window on
    to_start,         // Home: in the manual, its first line
    to_end,           // End: in the manual, its last window
    leave,            // Esc
    confirm,          // Enter: closes a list, opens a help entry; typed, a wrong letter
    toggle,           // Space: ticks a row; typed, a wrong letter; skipped in answer entry
    letter,           // a typed character; Alt+A/O/U/S as ä ö ü ß
};

// The items of the menu bar, from the left; each opens its pop-up.
enum class MenuItem {
    help,         // F1: credits, instructions and the manual
    dictionary,   // F2: the item's words in dictionary form
    verb_forms,   // F4: the principal parts of the verb
    verb_tenses,  // F5: the tenses practised
    options,      // F8: the options list
};

constexpr int kMenuItemCount = 5;

// The item `step` places along the bar from `item` (back for a negative step), counted
// round from the last to the first.
constexpr MenuItem menu_item_after(MenuItem item, int step) {
    return enum_after(item, step, kMenuItemCount);
}

struct Command {
    CommandKind kind = CommandKind::none;  // what the key asks for
    MenuItem menu_item = MenuItem::help;   // open_menu: the item of the menu bar it opens
    char letter = 0;                       // letter, confirm, toggle: the CP437 character typed
    bool extended = false;                 // an extended key: a function key, arrow, Alt letter
    std::string key;                       // the key as read, in the form poll_key returns
};

// The function key of a menu item and how the bars of row 1 show it.
struct MenuKey {
    MenuItem item;       // the item, so that a row out of place stops the build
    int scan;            // the scan code of the key that opens it
    const char* label;   // its words on row 1 of the drill ("f4 Show Verb forms")
    int label_column;    // where the label starts on the key bar
    int highlight_from;  // the columns the menu bar's highlight of the item covers,
    int highlight_to;    //   ...
    int open_column;     //   and where the label starts in it
};

// The keys of the menu items, in the order of MenuItem.
std::span<const MenuKey> menu_keys();

// The key of menu item `item`.
const MenuKey& menu_key(MenuItem item);

// Every other extended key with a command of its own.
struct KeyRow {
    int scan;          // the key's scan code
    CommandKind kind;  // what it asks for
    char letter = 0;   // letter: the character an Alt key types
};

// Which screen reads the keys: the manual viewer gives F1 and F10 meanings of its own.
enum class KeyMap {
    drill,   // the question screen, the answer entry, the menu bar and its pop-ups
    viewer,  // the manual viewer
};

// Decodes one key in the form poll_key returns it ("" decodes to none).
Command decode_key(const std::string& key, KeyMap map = KeyMap::drill);

// Waits for the next key and decodes it.
Command read_command(Console& con, KeyMap map = KeyMap::drill);

// The keys on which a pop-up of the menu bar that reads keys returns to the bar (besides
// Enter, which only the check lists hand back): Esc, F1, F2, F4, F5, F6, F8, Left and
// Right.
bool returns_to_bar(const Command& key);
