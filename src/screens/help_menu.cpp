#include "screens/help_menu.h"

#include <algorithm>

#include "manual/manual.h"
#include "screens/instructions.h"
#include "screens/title.h"
#include "ui/colors.h"

namespace {

constexpr int kHelpItems = 3;
const char* const kHelpEntries[kHelpItems] = {" Credits        ", " Instructions   ",
                                              " Read Manual    "};

void draw_items(Console& con, int selected) {
    for (int i = 1; i <= kHelpItems; ++i) {
        set_color(con, i == selected ? ColorRole::selected_row : ColorRole::box);
        locate(con, i + 2, 2);
        put_text(con, kHelpEntries[i - 1]);
    }
    set_color(con, ColorRole::box);
}

void open_selected(Console& con, int selected, const std::filesystem::path& manual_file) {
    switch (selected) {
        case 1:
            show_title(con);
            break;
        case 2:
            show_instructions(con);
            break;
        default:
            show_manual(con, manual_file);
            break;
    }
}

}  // namespace

Command help_menu(Console& con, const std::filesystem::path& manual_file) {
    set_color(con, ColorRole::message_row);
    locate(con, 21, 30);
    put_line(con, " Press {ESC} to exit ");
    set_color(con, ColorRole::box);
    int selected = 1;
    for (;;) {
        draw_items(con, selected);
        // The key that closed a screen opened from here must not act on the menu.
        flush_keys(con);
        Command key = read_command(con);
        switch (key.kind) {
            case CommandKind::confirm:
                open_selected(con, selected, manual_file);
                break;
            case CommandKind::next:
                selected = std::min(selected + 1, kHelpItems);
                break;
            case CommandKind::previous:
                selected = std::max(selected - 1, 1);
                break;
            case CommandKind::none:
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
                if (returns_to_bar(key)) {
                    set_color(con, ColorRole::box);
                    return key;
                }
                break;
        }
    }
}
