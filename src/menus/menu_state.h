// What the menu bar and its pop-ups share: the caller's state they show and edit, and
// the key handed back from a pop-up to the bar.
#pragma once

#include <filesystem>
#include <string>

#include "console/console.h"
#include "content/content.h"
#include "files/settings.h"
#include "ui/commands.h"

// The caller's state, lent to the bar for one run.
struct MenuContext {
    Console& con;                       // the console the bar draws on
    ContentTables& content;             // glossaries and principal parts, in the chosen spelling
    int current_item;                   // item of the question shown, 1..96
    Settings& settings;                 // changed in place by the check lists
    std::filesystem::path manual_file;  // the manual the help menu's viewer reads
    std::string items_line;             // the title's last line, for the help menu's Credits
    std::filesystem::path record_file;  // the learner's record the Progress page sums up
};

// The key hand-back between the bar and its pop-ups, local to one run of the bar.
struct MenuKeys {
    Command menu_key;          // the last key read, decoded
    bool key_pending = false;  // a pop-up returned on menu_key; the bar acts on it next
};

// A pop-up of the bar: draws into the box already shown, and may read keys itself.
using Popup = void (*)(const MenuContext& menu, MenuKeys& keys);
