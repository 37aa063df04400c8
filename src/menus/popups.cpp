#include "menus/popups.h"

#include <algorithm>

#include "content/sentence_rows.h"
#include "screens/help_menu.h"
#include "ui/colors.h"
#include "ui/drill_frame.h"

namespace {

struct VerbLabel {
    int row;            // label row; its principal part goes on the row below
    const char* label;  // text from column 29
};

constexpr VerbLabel kVerbLabels[] = {
    {3, " Infinitive:"},
    {5, " 3rd. sg.: "},
    {7, " Imperfect:"},
    {9, " Past Participle:"},
};

}  // namespace

int dictionary_pairs(const MenuContext& menu) {
    return std::clamp(menu.content.glossary_count[menu.current_item], 0, kMaxGlossaryPairs);
}

int dictionary_width(const MenuContext& menu) {
    const auto& glossary = menu.content.glossary[menu.current_item];
    size_t longest = 0;
    for (int k = 1; k <= dictionary_pairs(menu); ++k)
        longest = std::max(longest, glossary[2 * k - 1].size() + glossary[2 * k].size());
    return static_cast<int>(longest) + 9;
}

void show_dictionary(const MenuContext& menu, MenuKeys& keys) {
    (void)keys;
    Console& con = menu.con;
    const auto& glossary = menu.content.glossary[menu.current_item];
    set_color(con, ColorRole::box);
    for (int k = 1; k <= dictionary_pairs(menu); ++k) {
        locate(con, k + 2, 14);
        put_line(con, glossary[2 * k - 1] + " - " + glossary[2 * k]);
    }
    press_esc_hint(con);
}

void show_verb_forms(const MenuContext& menu, MenuKeys& keys) {
    (void)keys;
    Console& con = menu.con;
    const auto& parts = menu.content.principal_parts[menu.current_item];
    set_color(con, ColorRole::box_label);
    for (const VerbLabel& v : kVerbLabels) {
        locate(con, v.row, 29);
        put_text(con, v.label);
    }
    set_color(con, ColorRole::box);
    for (int k = 1; k <= 4; ++k) {
        locate(con, kVerbLabels[k - 1].row + 1, 32);
        put_line(con, parts[k]);
    }
    press_esc_hint(con);
}

void help_box(const MenuContext& menu, MenuKeys& keys) {
    keys.menu_key = help_menu(menu.con, menu.manual_file);
    keys.key_pending = true;
}
