#include "menus/menu_bar.h"

#include <algorithm>
#include <iterator>

#include "base/cp437.h"
#include "base/enum_table.h"
#include "content/entry_limits.h"
#include "menus/check_lists.h"
#include "menus/popups.h"
#include "screens/help_menu.h"
#include "ui/drill_frame.h"
#include "ui/overlay.h"

namespace {

// Where an item's box goes: columns offset+1 .. offset+width, rows 2 .. height+1.
struct BoxPlace {
    int offset;
    int height;
    int width;
};

// An item's pop-up and its box; its highlight on row 1, its key's label and its text come
// from the item's key (menu_key).
struct MenuBox {
    MenuItem item;                          // the item, so that a row out of place stops the build
    BoxPlace (*place)(const MenuContext&);  // its box, sized when it opens
    Popup popup;                            // what runs in the box
};

// The dictionary's and the verb forms' boxes are sized from the item when they open.
constexpr MenuBox kBoxes[] = {
    {MenuItem::help,
     [](const MenuContext&) {
         return BoxPlace{0, help_entry_count() + 2, 18};
     },
     help_box},
    {MenuItem::dictionary,
     [](const MenuContext& menu) {
         return BoxPlace{kDictionaryBoxColumn - 1, dictionary_pairs(menu) + 2,
                         dictionary_width(menu)};
     },
     show_dictionary},
    {MenuItem::verb_forms,
     [](const MenuContext& menu) {
         return BoxPlace{kVerbFormsBoxColumn - 1, 10, verb_forms_width(menu)};
     },
     show_verb_forms},
    {MenuItem::verb_tenses,
     [](const MenuContext&) {
         return BoxPlace{49, kTenseCount + 2, 20};
     },
     edit_tenses},
    {MenuItem::options,
     [](const MenuContext&) {
         return BoxPlace{62, kOptionCount + 2, 18};
     },
     edit_options},
};

static_assert(std::size(kBoxes) == kMenuItemCount, "every menu item has its box");
static_assert(rows_in_enum_order(kBoxes, &MenuBox::item), "kBoxes lists the items in their order");

// Draws the item's highlight and box on the bar's overlay, shows them, and runs its pop-up.
void open_item(const MenuContext& menu, MenuKeys& keys, MenuItem item, Overlay& bar) {
    Console& con = menu.con;
    const MenuBox& box = kBoxes[static_cast<size_t>(item)];
    keys.key_pending = false;
    const MenuKey& key = menu_key(item);
    set_color(con, ColorRole::bar_highlight);
    locate(con, 1, key.highlight_from);
    std::string highlight = std::string(key.open_column - key.highlight_from, ' ') + key.label;
    highlight.resize(static_cast<size_t>(key.highlight_to - key.highlight_from + 1), ' ');
    put_text(con, highlight);
    const BoxPlace place = box.place(menu);
    draw_popup_box(con, place.offset, place.height, place.width);
    bar.show();
    box.popup(menu, keys);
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
            case CommandKind::viewer_help:
            case CommandKind::credits:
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
MenuItem item_after(const Command& key, MenuItem item) {
    switch (key.kind) {
        case CommandKind::open_menu:
            return key.menu_item;
        case CommandKind::highlight_right:
            return menu_item_after(item, 1);
        case CommandKind::highlight_left:
            return menu_item_after(item, -1);
        case CommandKind::none:
        case CommandKind::viewer_help:
        case CommandKind::credits:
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

void open_menu_bar(const MenuContext& menu, MenuItem& item) {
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
