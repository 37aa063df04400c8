/*
 * Turns a colour role into a foreground and background number by using the role's enum value as an
 * index into one constant table, and hands the pair to the console. Nothing is searched at run
 * time, so the table must follow the enum row for row; the two compile-time checks below hold it
 * to that.
 */
#include "ui/colors.h"

#include <iterator>

#include "base/enum_table.h"

namespace {

struct ColorRow {
    ColorRole role;
    ColorPair pair;
};

// Colour numbers the PC way: 0 black, 1 blue, 3 cyan, 4 red, 7 grey; 8-15 the bright ones.
constexpr ColorRow kColors[] = {
    {ColorRole::blank_screen, {15, 0}},
    {ColorRole::key_bar, {0, 3}},
    {ColorRole::bar_highlight, {15, 0}},
    {ColorRole::shade, {0, 7}},
    {ColorRole::legend, {0, 7}},
    {ColorRole::legend_key, {4, 7}},
    {ColorRole::legend_gap, {7, 7}},
    {ColorRole::message_row, {15, 4}},
    {ColorRole::band, {15, 3}},
    {ColorRole::band_prompt, {0, 3}},
    {ColorRole::frame, {14, 0}},
    {ColorRole::frame_text, {15, 0}},
    {ColorRole::title, {14, 0}},
    {ColorRole::notice, {15, 1}},
    {ColorRole::notice_text, {9, 1}},
    {ColorRole::clock, {15, 3}},
    {ColorRole::active_panel, {12, 4}},
    {ColorRole::active_words, {15, 4}},
    {ColorRole::active_highlight, {14, 4}},
    {ColorRole::rodizav_panel, {9, 1}},
    {ColorRole::rodizav_words, {15, 1}},
    {ColorRole::rodizav_highlight, {14, 1}},
    // On black, so it stands apart from both panels, and unreversed where a terminal has no
    // colours and shows the panels reversed.
    {ColorRole::refused_key, {12, 0}},
    {ColorRole::box, {0, 3}},
    {ColorRole::box_label, {4, 3}},
    {ColorRole::selected_row, {15, 0}},
    {ColorRole::manual_frame, {10, 0}},
    {ColorRole::manual_heading, {15, 0}},
    {ColorRole::manual_text, {14, 0}},
    {ColorRole::manual_keys, {12, 0}},
    {ColorRole::manual_mark, {15, 4}},
    {ColorRole::manual_box, {0, 7}},
    {ColorRole::manual_box_prompt, {4, 7}},
    {ColorRole::left_behind, {7, 0}},
};

static_assert(rows_in_enum_order(kColors, &ColorRow::role),
              "kColors lists the roles in their order");
// A short table could still be in order, and the lookup for a role at its end would then read past
// it.
static_assert(std::size(kColors) == static_cast<size_t>(ColorRole::role_count),
              "every role has its row in kColors");

}  // namespace

ColorPair color_pair(ColorRole role) {
    // For example, shade has value 3 and gets the fourth row, {0, 7}. role_count has no row and
    // must not be passed.
    return kColors[static_cast<size_t>(role)].pair;
}

void set_color(Console& con, ColorRole role) {
    const ColorPair pair = color_pair(role);
    // Three arguments pick the console's numeric overload, so this is not a recursive call.
    set_color(con, pair.fg, pair.bg);
}
