#include "ui/commands.h"

#include "console/keys.h"

namespace {

struct ExtendedCommand {
    int scan;          // scan code of the key
    CommandKind kind;  // what it asks for
    int menu_item;     // for open_menu
    char letter;       // for letter: the umlaut an Alt key types
};

constexpr ExtendedCommand kExtended[] = {
    {scan::kF1, CommandKind::open_menu, 1, 0},
    {scan::kF2, CommandKind::open_menu, 2, 0},
    {scan::kF4, CommandKind::open_menu, 3, 0},
    {scan::kF5, CommandKind::open_menu, 4, 0},
    {scan::kF8, CommandKind::open_menu, 5, 0},
    {scan::kF10, CommandKind::show_answer, 0, 0},
    {scan::kUp, CommandKind::tense_up, 0, 0},
    {scan::kDown, CommandKind::tense_down, 0, 0},
    {scan::kLeft, CommandKind::highlight_left, 0, 0},
    {scan::kRight, CommandKind::highlight_right, 0, 0},
    {scan::kAltA, CommandKind::letter, 0, static_cast<char>(0x84)},  // ä
    {scan::kAltO, CommandKind::letter, 0, static_cast<char>(0x94)},  // ö
    {scan::kAltU, CommandKind::letter, 0, static_cast<char>(0x81)},  // ü
    {scan::kAltS, CommandKind::letter, 0, static_cast<char>(0xE1)},  // ß
};

}  // namespace

Command decode_key(const std::string& key) {
    Command command;
    command.key = key;
    if (int scan = scan_code(key); scan >= 0) {
        for (const ExtendedCommand& e : kExtended) {
            if (e.scan != scan) continue;
            command.kind = e.kind;
            command.menu_item = e.menu_item;
            command.letter = e.letter;
        }
    } else if (key.size() == 1) {
        command.kind = key[0] == kEsc ? CommandKind::leave : CommandKind::letter;
        if (command.kind == CommandKind::letter) command.letter = key[0];
    }
    return command;
}

Command read_command(Console& con) {
    return decode_key(get_key(con));
}

int scan_of(const Command& command) {
    return scan_code(command.key);
}

bool returns_to_bar(const Command& key) {
    switch (key.kind) {
        case CommandKind::leave:
        case CommandKind::open_menu:
        case CommandKind::highlight_left:
        case CommandKind::highlight_right:
            return true;
        default:
            return scan_of(key) == scan::kF6;
    }
}
