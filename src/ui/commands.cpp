/*
 * Turns a raw key into a Command by looking up its scan code in constant tables, or by its
 * character when it is an ordinary key. The drill tables are searched for either key map; the
 * viewer's table comes last and overrides them. The menu table also gives the bar its labels and
 * columns, and is indexed by MenuItem as well as searched.
 */
#include "ui/commands.h"

#include <iterator>

#include "base/cp437.h"
#include "base/enum_table.h"
#include "console/keys.h"

namespace {

// The highlight ranges meet without gap or overlap from column 1 to 80, so widening one means
// moving its neighbour. The options label shifts from column 69 to 70 when highlighted; the others
// stay put.
constexpr MenuKey kMenuKeys[] = {
    // item, key, label, label column, highlight from, to, label column in it
    {MenuItem::help, scan::kF1, "f1 Help", 2, 1, 10, 2},
    {MenuItem::dictionary, scan::kF2, "f2 Dictionary", 13, 11, 27, 13},
    {MenuItem::verb_forms, scan::kF4, "f4 Show Verb forms", 30, 28, 49, 30},
    {MenuItem::verb_tenses, scan::kF5, "f5 Verb tenses", 52, 50, 67, 52},
    {MenuItem::options, scan::kF8, "f8 Options", 69, 68, 80, 70},
};

static_assert(std::size(kMenuKeys) == kMenuItemCount, "every menu item has its key");
static_assert(rows_in_enum_order(kMenuKeys, &MenuKey::item),
              "kMenuKeys lists the items in their order");

// Searched by scan code, so the order is free. A scan code that is also in kMenuKeys would
// override the menu key, because this table is searched later.
constexpr KeyRow kKeys[] = {
    {.scan = scan::kF6, .kind = CommandKind::reopen_menu},
    {.scan = scan::kF10, .kind = CommandKind::show_answer},
    {.scan = scan::kUp, .kind = CommandKind::previous},
    {.scan = scan::kDown, .kind = CommandKind::next},
    {.scan = scan::kLeft, .kind = CommandKind::highlight_left},
    {.scan = scan::kRight, .kind = CommandKind::highlight_right},
    {.scan = scan::kPgUp, .kind = CommandKind::page_back},
    {.scan = scan::kPgDn, .kind = CommandKind::page_on},
    {.scan = scan::kHome, .kind = CommandKind::to_start},
    {.scan = scan::kEnd, .kind = CommandKind::to_end},
    {.scan = scan::kAltA, .kind = CommandKind::letter, .letter = cp437_letter::kSmallA},
    {.scan = scan::kAltO, .kind = CommandKind::letter, .letter = cp437_letter::kSmallO},
    {.scan = scan::kAltU, .kind = CommandKind::letter, .letter = cp437_letter::kSmallU},
    {.scan = scan::kAltS, .kind = CommandKind::letter, .letter = cp437_letter::kSharpS},
};

// The manual viewer's own keys, which take the place of the drill's.
constexpr KeyRow kViewerKeys[] = {
    {.scan = scan::kF1, .kind = CommandKind::viewer_help},
    {.scan = scan::kF10, .kind = CommandKind::credits},
};

}  // namespace

std::span<const MenuKey> menu_keys() {
    return kMenuKeys;
}

const MenuKey& menu_key(MenuItem item) {
    return kMenuKeys[static_cast<size_t>(item)];
}

Command decode_key(const std::string& key, KeyMap map) {
    Command command;
    command.key = key;
    command.extended = is_extended(key);
    if (int scan = scan_code(key); scan >= 0) {
        for (const MenuKey& row : kMenuKeys) {
            if (row.scan != scan) continue;
            command.kind = CommandKind::open_menu;
            command.menu_item = row.item;
        }
        for (const KeyRow& row : kKeys) {
            if (row.scan != scan) continue;
            command.kind = row.kind;
            command.letter = row.letter;
        }
        // Must stay the last loop: in the viewer F10 has already become show_answer above, and is
        // changed to credits here.
        for (const KeyRow& row : kViewerKeys) {
            if (map != KeyMap::viewer || row.scan != scan) continue;
            command.kind = row.kind;
            command.menu_item = MenuItem::help;
        }
    } else if (key.size() == 1) {
        command.letter = key[0];
        switch (key[0]) {
            case kEsc:
                command.kind = CommandKind::leave;
                // Esc types nothing, while Enter and Space keep their character, since the
                // question screen passes it on as the first key of an answer.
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

Command read_command(Console& con, KeyMap map) {
    return decode_key(get_key(con), map);
}

bool returns_to_bar(const Command& key) {
    // There is no default case, so a compiler that checks enum switches can point out a new kind
    // not yet sorted here.
    switch (key.kind) {
        case CommandKind::leave:
        case CommandKind::open_menu:
        case CommandKind::reopen_menu:
        case CommandKind::highlight_left:
        case CommandKind::highlight_right:
            return true;
        case CommandKind::none:
        case CommandKind::viewer_help:
        case CommandKind::credits:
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
