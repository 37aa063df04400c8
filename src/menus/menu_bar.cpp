#include "menus/menu_bar.h"

#include <algorithm>

#include "base/cp437.h"
#include "menus/check_lists.h"
#include "menus/popups.h"
#include "ui/drill_frame.h"
#include "ui/overlay.h"

namespace {

// An item's highlight on row 1, its key's label and its text, come from the key's row.
struct MenuItem {
    int offset;  // the pop-up box: columns offset+1 .. offset+width,
    int height;  //   rows 2 .. height+1
    int width;
    Popup popup;  // what runs in the box
};

// Items 1..5; the dictionary's box is sized from the item's glossary when it opens.
const MenuItem kItems[kMenuItems] = {
    {0, 5, 18, help_box},
    {10, 0, 0, show_dictionary},
    {27, 10, 22, show_verb_forms},
    {49, kTenseCount + 2, 20, edit_tenses},
    {62, kOptionCount + 2, 18, edit_options},
};

// Draws the item's highlight and box on the bar's overlay, shows them, and runs its pop-up.
void open_item(const MenuContext& menu, MenuKeys& keys, int item, Overlay& bar) {
    Console& con = menu.con;
    const MenuItem& it = kItems[item - 1];
    keys.key_pending = false;
    const KeyRow& key = menu_key_row(item);
    set_color(con, ColorRole::bar_highlight);
    locate(con, 1, key.highlight_from);
    std::string highlight = std::string(key.open_column - key.highlight_from, ' ') + key.label;
    highlight.resize(static_cast<size_t>(key.highlight_to - key.highlight_from + 1), ' ');
    put_text(con, highlight);
    int height = it.height;
    int width = it.width;
    if (item == 2) {
        height = dictionary_pairs(menu) + 2;
        width = dictionary_width(menu);
    }
    draw_popup_box(con, it.offset, height, width);
    bar.show();
    it.popup(menu, keys);
}

// The key that ends an open item: an extended key, Esc or Enter. The key a pop-up ended
// on comes first.
Command closing_key(Console& con, MenuKeys& keys) {
    for (;;) {
        if (keys.key_pending) {
            keys.key_pending = false;
        } else {
            keys.menu_key = read_command(con);
        }
        const Command& key = keys.menu_key;
        switch (key.kind) {
            case CommandKind::leave:
            case CommandKind::confirm:
            case CommandKind::none:
            case CommandKind::open_menu:
            case CommandKind::reopen_menu:
            case CommandKind::show_answer:
            case CommandKind::previous:
            case CommandKind::next:
            case CommandKind::highlight_left:
            case CommandKind::highlight_right:
            case CommandKind::page_back:
            case CommandKind::page_on:
            case CommandKind::to_start:
            case CommandKind::to_end:
                return key;
            case CommandKind::toggle:
            case CommandKind::letter:
                if (key.extended) return key;  // an Alt letter
                break;
        }
    }
}

// The item an extended key leads to: a function key's own item, the neighbour for Left
// and Right (wrapping around), the same item for any other.
int item_after(const Command& key, int item) {
    switch (key.kind) {
        case CommandKind::open_menu:
            return key.menu_item;
        case CommandKind::highlight_right:
            return item % kMenuItems + 1;
        case CommandKind::highlight_left:
            return (item + kMenuItems - 2) % kMenuItems + 1;
        case CommandKind::none:
        case CommandKind::reopen_menu:
        case CommandKind::show_answer:
        case CommandKind::previous:
        case CommandKind::next:
        case CommandKind::page_back:
        case CommandKind::page_on:
        case CommandKind::to_start:
        case CommandKind::to_end:
        case CommandKind::leave:
        case CommandKind::confirm:
        case CommandKind::toggle:
        case CommandKind::letter:
            return item;
    }
    return item;
}

}  // namespace

void draw_popup_box(Console& con, int offset, int height, int width) {
    set_color(con, ColorRole::box);
    for (int row = 2; row <= height + 1; ++row) {
        locate(con, row, offset + 1);
        put_text(con, std::string(std::max(width, 0), ' '));
    }
    std::string rule = repeated(cp437("─"), width - 2);
    locate(con, 2, offset + 1);
    put_text(con, cp437("┌") + rule + cp437("┐"));
    for (int row = 3; row <= height; ++row) {
        for (int col : {offset + 1, offset + width}) {
            locate(con, row, col);
            put_text(con, cp437("│"));
        }
    }
    locate(con, height + 1, offset + 1);
    put_text(con, cp437("└") + rule + cp437("┘"));
}

void open_menu_bar(const MenuContext& menu, int& item) {
    // Each item opens on a fresh copy of the drill page.
    for (;;) {
        Overlay bar(menu.con, kDrillPage, kPopupPage);
        MenuKeys keys;
        open_item(menu, keys, item, bar);
        const Command key = closing_key(menu.con, keys);
        if (!key.extended) break;  // Esc or Enter
        item = item_after(key, item);
    }
    set_color(menu.con, ColorRole::message_row);
}
