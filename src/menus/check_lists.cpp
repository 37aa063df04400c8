#include "menus/check_lists.h"

#include "console/cp437.h"
#include "ui/colors.h"

namespace {

struct CheckList {
    int count;              // rows of the list
    int mark_column;        // where the tick mark goes
    int label_column;       // where the label goes
    const char* labels[8];  // label of each row
};

const CheckList kTenseList = {
    kTenseCount,
    51,
    53,
    {"Present         ", "Imperfect       ", "Future          ", "Present Perfect ",
     "Past Perfect    ", "Future Perfect  ", "Modals          "}};

const CheckList kOptionList = {
    8,
    64,
    66,
    {"Show Clock    ", "Sound Beep    ", "Show Grammar  ", "Speed:        ", "Active/Rodizav",
     "Subj./Agent   ", "Verb Forms    ", "D.O./Subject  "}};

constexpr int kSpeedRow = 4;      // options row whose Space steps the praise speed
constexpr int kDirectionRow = 5;  // options row of the drill's direction

void draw_list(const MenuContext& menu, const CheckList& list, const std::string& flags, int cursor,
               bool options_list) {
    Console& con = menu.con;
    for (int r = 1; r <= list.count; ++r) {
        if (r == cursor) set_color(con, ColorRole::selected_row);
        locate(con, r + 2, list.mark_column);
        put_line(con, flags[r - 1] == '1' ? cp437("√ ") : "  ");
        locate(con, r + 2, list.label_column);
        put_text(con, list.labels[r - 1]);
        if (options_list && r == kSpeedRow) {
            locate(con, r + 2, 73);
            put_number(con, menu.settings.praise_speed);
            put_line(con, "");
        }
        if (options_list && r == kDirectionRow && flags[r - 1] == '0') {
            locate(con, r + 2, list.mark_column);
            put_line(con, cp437("√ Rodizav/Active"));
        }
        if (r == cursor) set_color(con, ColorRole::box);
    }
}

void edit_list(const MenuContext& menu, MenuKeys& keys, const CheckList& list, std::string& flags,
               bool options_list) {
    Console& con = menu.con;
    set_color(con, ColorRole::box);
    int row = 1;
    do {
        draw_list(menu, list, flags, row, options_list);
    } while (!flag_list_step(menu, keys, flags, list.count, row, options_list));
    set_color(con, ColorRole::message_row);
    keys.key_pending = true;
}

}  // namespace

void edit_tenses(const MenuContext& menu, MenuKeys& keys) {
    edit_list(menu, keys, kTenseList, menu.settings.tense_flags, false);
}

void edit_options(const MenuContext& menu, MenuKeys& keys) {
    edit_list(menu, keys, kOptionList, menu.settings.option_flags, true);
}

bool flag_list_step(const MenuContext& menu, MenuKeys& keys, std::string& flags, int count,
                    int& row, bool options_list) {
    Console& con = menu.con;
    set_color(con, ColorRole::message_row);
    locate(con, 21, 30);
    put_line(con, " Press {ESC} to exit ");
    set_color(con, ColorRole::box);
    keys.menu_key = read_command(con);
    const Command& key = keys.menu_key;
    bool space = is_char(key.key, ' ');
    if (space && options_list && row == kSpeedRow) {
        float& speed = menu.settings.praise_speed;
        speed *= 2;
        if (speed == 2 * kSlowestPraiseSpeed) speed = kFastestPraiseSpeed;
        return false;
    }
    if (space) {
        char& flag = flags[row - 1];
        flag = flag == '1' ? '0' : '1';
        return false;
    }
    // A list never closes with every row unticked: any other key ticks them all again.
    if (flags.find_first_not_of('0') >= static_cast<size_t>(count)) flags = std::string(count, '1');
    if (is_char(key.key, kEnter) || returns_to_bar(key)) return true;
    if (key.kind == CommandKind::tense_down && row < count) ++row;
    if (key.kind == CommandKind::tense_up && row > 1) --row;
    return false;
}
