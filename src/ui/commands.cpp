#include "ui/commands.h"

#include <iterator>

#include "console/keys.h"

namespace {

constexpr KeyRow kKeys[] = {
    {scan::kF1, CommandKind::open_menu, 1, 0, "f1 Help", 2, 1, 10, 2},
    {scan::kF2, CommandKind::open_menu, 2, 0, "f2 Dictionary", 13, 11, 27, 13},
    {scan::kF4, CommandKind::open_menu, 3, 0, "f4 Show Verb forms", 30, 28, 49, 30},
    {scan::kF5, CommandKind::open_menu, 4, 0, "f5 Verb tenses", 52, 50, 67, 52},
    {scan::kF8, CommandKind::open_menu, 5, 0, "f8 Options", 69, 68, 80, 70},
    {scan::kF6, CommandKind::reopen_menu, 0, 0, nullptr, 0, 0, 0, 0},
    {scan::kF10, CommandKind::show_answer, 0, 0, nullptr, 0, 0, 0, 0},
    {scan::kUp, CommandKind::previous, 0, 0, nullptr, 0, 0, 0, 0},
    {scan::kDown, CommandKind::next, 0, 0, nullptr, 0, 0, 0, 0},
    {scan::kLeft, CommandKind::highlight_left, 0, 0, nullptr, 0, 0, 0, 0},
    {scan::kRight, CommandKind::highlight_right, 0, 0, nullptr, 0, 0, 0, 0},
    {scan::kPgUp, CommandKind::page_back, 0, 0, nullptr, 0, 0, 0, 0},
    {scan::kPgDn, CommandKind::page_on, 0, 0, nullptr, 0, 0, 0, 0},
    {scan::kHome, CommandKind::to_start, 0, 0, nullptr, 0, 0, 0, 0},
    {scan::kEnd, CommandKind::to_end, 0, 0, nullptr, 0, 0, 0, 0},
    {scan::kAltA, CommandKind::letter, 0, static_cast<char>(0x84), nullptr, 0, 0, 0, 0},  // ä
    {scan::kAltO, CommandKind::letter, 0, static_cast<char>(0x94), nullptr, 0, 0, 0, 0},  // ö
    {scan::kAltU, CommandKind::letter, 0, static_cast<char>(0x81), nullptr, 0, 0, 0, 0},  // ü
    {scan::kAltS, CommandKind::letter, 0, static_cast<char>(0xE1), nullptr, 0, 0, 0, 0},  // ß
};

}  // namespace

std::span<const KeyRow> key_rows() {
    return kKeys;
}

const KeyRow& menu_key_row(int item) {
    for (const KeyRow& row : kKeys)
        if (row.kind == CommandKind::open_menu && row.menu_item == item && row.label) return row;
    return kKeys[0];
}

Command decode_key(const std::string& key) {
    Command command;
    command.key = key;
    command.extended = is_extended(key);
    if (int scan = scan_code(key); scan >= 0) {
        for (const KeyRow& row : kKeys) {
            if (row.scan != scan) continue;
            command.kind = row.kind;
            command.menu_item = row.menu_item;
            command.letter = row.letter;
        }
    } else if (key.size() == 1) {
        command.letter = key[0];
        switch (key[0]) {
            case kEsc:
                command.kind = CommandKind::leave;
                command.letter = 0;
                break;
            case kEnter:
                command.kind = CommandKind::confirm;
                break;
            case ' ':
                command.kind = CommandKind::toggle;
                break;
            default:
                command.kind = CommandKind::letter;
                break;
        }
    }
    return command;
}

Command read_command(Console& con) {
    return decode_key(get_key(con));
}

bool returns_to_bar(const Command& key) {
    switch (key.kind) {
        case CommandKind::leave:
        case CommandKind::open_menu:
        case CommandKind::reopen_menu:
        case CommandKind::highlight_left:
        case CommandKind::highlight_right:
            return true;
        case CommandKind::none:
        case CommandKind::show_answer:
        case CommandKind::previous:
        case CommandKind::next:
        case CommandKind::page_back:
        case CommandKind::page_on:
        case CommandKind::to_start:
        case CommandKind::to_end:
        case CommandKind::confirm:
        case CommandKind::toggle:
        case CommandKind::letter:
            return false;
    }
    return false;
}
