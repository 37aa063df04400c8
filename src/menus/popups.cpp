#include "menus/popups.h"

#include <algorithm>

#include "content/entry_limits.h"
#include "content/sentence_rows.h"
#include "screens/help_menu.h"
#include "ui/colors.h"
#include "ui/drill_frame.h"

namespace {

struct VerbLabel {
    int row;            // label row; its principal part goes on the row below
    const char* label;  // text from kVerbFormsLabelColumn
};

constexpr VerbLabel kVerbLabels[] = {
    {3, " Infinitive:"},
    {5, " 3rd. sg.: "},
    {7, " Imperfect:"},
    {9, " Past Participle:"},
};

// The width of a box from `box_column` whose entries start at `text_column` and are at most
// `longest` characters long: the margin after them and the border, kept on the screen.
int box_width(int box_column, int text_column, size_t longest) {
    const int needed = text_column - box_column + static_cast<int>(longest) + kPopupMargin + 1;
    return std::min(needed, kPopupLastColumn - box_column + 1);
}

// Writes `text` at `row` and `column` in a box of `width` from `box_column`, cut where it
// would reach the margin before the right border: an entry too long for any box stays in it.
void put_in_box(Console& con, int row, int column, const std::string& text, int box_column,
                int width) {
    const int room = box_column + width - 1 - kPopupMargin - column;
    locate(con, row, column);
    put_line(con, text.substr(0, static_cast<size_t>(std::max(room, 0))));
}

}  // namespace

int dictionary_pairs(const MenuContext& menu) {
    return std::clamp(menu.content.glossary_count[menu.current_item], 0, kMaxGlossaryPairs);
}

int dictionary_width(const MenuContext& menu) {
    const auto& glossary = menu.content.glossary[menu.current_item];
    size_t longest = 0;
    for (int k = 1; k <= dictionary_pairs(menu); ++k)
        longest = std::max(longest, glossary[2 * k - 1].size() + glossary[2 * k].size());
    return box_width(kDictionaryBoxColumn, kDictionaryTextColumn, longest + kDictionaryPairGap);
}

int verb_forms_width(const MenuContext& menu) {
    const auto& parts = menu.content.principal_parts[menu.current_item];
    size_t longest = 0;
    for (int k = 1; k <= 4; ++k) longest = std::max(longest, parts[k].size());
    return std::max(kVerbFormsMinWidth,
                    box_width(kVerbFormsBoxColumn, kVerbFormsPartColumn, longest));
}

void show_dictionary(const MenuContext& menu, MenuKeys& keys) {
    (void)keys;
    Console& con = menu.con;
    const auto& glossary = menu.content.glossary[menu.current_item];
    const int width = dictionary_width(menu);
    set_color(con, ColorRole::box);
    for (int k = 1; k <= dictionary_pairs(menu); ++k) {
        put_in_box(con, k + 2, kDictionaryTextColumn, glossary[2 * k - 1] + " - " + glossary[2 * k],
                   kDictionaryBoxColumn, width);
    }
    press_esc_hint(con);
}

void show_verb_forms(const MenuContext& menu, MenuKeys& keys) {
    (void)keys;
    Console& con = menu.con;
    const auto& parts = menu.content.principal_parts[menu.current_item];
    const int width = verb_forms_width(menu);
    set_color(con, ColorRole::box_label);
    for (const VerbLabel& v : kVerbLabels) {
        locate(con, v.row, kVerbFormsLabelColumn);
        put_text(con, v.label);
    }
    set_color(con, ColorRole::box);
    for (int k = 1; k <= 4; ++k) {
        put_in_box(con, kVerbLabels[k - 1].row + 1, kVerbFormsPartColumn, parts[k],
                   kVerbFormsBoxColumn, width);
    }
    press_esc_hint(con);
}

void help_box(const MenuContext& menu, MenuKeys& keys) {
    keys.menu_key = help_menu(menu.con, menu.manual_file, menu.items_line, menu.record_file);
    keys.key_pending = true;
}
