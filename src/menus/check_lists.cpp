#include "menus/check_lists.h"

#include "base/cp437.h"
#include "ui/colors.h"
#include "ui/drill_frame.h"

namespace {

// One row of a list, as the list sees it.
struct Row {
    std::string_view label;  // text beside the tick mark
    bool on;                 // ticked
    OptionKind kind;         // what Space does on it
};

// A check list: where it sits, and its rows bound to the settings.
struct CheckList {
    int count;                            // rows of the list
    int mark_column;                      // where the tick mark goes
    int label_column;                     // where the label goes
    int label_width;                      // the label's room, which the cursor row fills
    Row (*row)(const Settings&, int r);   // row r, 1..count
    void (*set)(Settings&, int r, bool);  // ticks or unticks row r
    std::string Settings::*rest;          // what the file held past the list's switches
};

const CheckList kTenseList = {
    kTenseCount,
    51,
    53,
    16,
    [](const Settings& s, int r) {
        return Row{tense_info(tense_of(r)).list_label, s.tenses[tense_of(r)], OptionKind::plain};
    },
    [](Settings& s, int r, bool on) { s.tenses[tense_of(r)] = on; },
    &Settings::tense_rest,
};

const CheckList kOptionList = {
    kOptionCount,
    64,
    66,
    14,
    [](const Settings& s, int r) {
        const OptionSwitch& option = kOptionSwitches[r - 1];
        return Row{option.label, option.on(s), option.kind};
    },
    [](Settings& s, int r, bool on) { kOptionSwitches[r - 1].set(s, on); },
    &Settings::option_rest,
};

void draw_list(const MenuContext& menu, const CheckList& list, int cursor) {
    Console& con = menu.con;
    for (int r = 1; r <= list.count; ++r) {
        const Row row = list.row(menu.settings, r);
        if (r == cursor) set_color(con, ColorRole::selected_row);
        locate(con, r + 2, list.mark_column);
        put_line(con, row.on ? cp437("√ ") : "  ");
        locate(con, r + 2, list.label_column);
        std::string label(row.label);
        label.resize(static_cast<size_t>(list.label_width), ' ');
        put_text(con, label);
        if (row.kind == OptionKind::speed) {
            locate(con, r + 2, 73);
            put_number(con, menu.settings.praise_speed);
            put_line(con, "");
        }
        if (row.kind == OptionKind::direction && !row.on) {
            locate(con, r + 2, list.mark_column);
            put_line(con, cp437("√ Rodizav/Active"));
        }
        if (r == cursor) set_color(con, ColorRole::box);
    }
}

// Reads one key into menu_key and applies it to the list and the cursor `row`. True when
// the key finishes the list.
bool list_step(const MenuContext& menu, MenuKeys& keys, const CheckList& list, int& row) {
    Console& con = menu.con;
    Settings& settings = menu.settings;
    press_esc_hint(con);
    set_color(con, ColorRole::box);
    keys.menu_key = read_command(con);
    const Command& key = keys.menu_key;
    if (key.kind == CommandKind::toggle) {
        const Row current = list.row(settings, row);
        if (current.kind == OptionKind::speed) {
            float& speed = settings.praise_speed;
            speed *= 2;
            if (speed == 2 * kSlowestPraiseSpeed) speed = kFastestPraiseSpeed;
        } else {
            list.set(settings, row, !current.on);
        }
        return false;
    }
    // A list never closes with every row unticked: any other key ticks them all again,
    // and what the file held past the list goes with the reset.
    bool any_on = false;
    for (int r = 1; r <= list.count; ++r) any_on = any_on || list.row(settings, r).on;
    if (!any_on) {
        for (int r = 1; r <= list.count; ++r) list.set(settings, r, true);
        (settings.*list.rest).clear();
    }
    switch (key.kind) {
        case CommandKind::confirm:
            return true;
        case CommandKind::next:
            if (row < list.count) ++row;
            return false;
        case CommandKind::previous:
            if (row > 1) --row;
            return false;
        case CommandKind::none:
        case CommandKind::viewer_help:
        case CommandKind::credits:
        case CommandKind::open_menu:
        case CommandKind::reopen_menu:
        case CommandKind::show_answer:
        case CommandKind::highlight_left:
        case CommandKind::highlight_right:
        case CommandKind::page_back:
        case CommandKind::page_on:
        case CommandKind::to_start:
        case CommandKind::to_end:
        case CommandKind::leave:
        case CommandKind::toggle:
        case CommandKind::letter:
            return returns_to_bar(key);
    }
    return false;
}

void edit_list(const MenuContext& menu, MenuKeys& keys, const CheckList& list) {
    Console& con = menu.con;
    set_color(con, ColorRole::box);
    int row = 1;
    do {
        draw_list(menu, list, row);
    } while (!list_step(menu, keys, list, row));
    set_color(con, ColorRole::message_row);
    keys.key_pending = true;
}

}  // namespace

void edit_tenses(const MenuContext& menu, MenuKeys& keys) {
    edit_list(menu, keys, kTenseList);
}

void edit_options(const MenuContext& menu, MenuKeys& keys) {
    edit_list(menu, keys, kOptionList);
    // The dictionary, the verb forms and the next question drawn show the spelling chosen.
    set_spelling(menu.content, chosen_spelling(menu.settings));
}
