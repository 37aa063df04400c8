// The function-key menu bar: the item's highlight on row 1 and its pop-up box, drawn on
// the popup page over a copy of the drill page, which itself never changes.
#pragma once

#include "menus/menu_state.h"

// Opens the bar at `item` and runs it until Enter or Esc; `item` follows the
// learner along the bar. Returns with the pages as it found them and the message row's
// colour.
void open_menu_bar(const MenuContext& menu, MenuItem& item);

// Blanks and frames a box in the box colour of columns offset+1 to offset+width and rows 2 to
// height+1 on the active page.
void draw_popup_box(Console& con, int offset, int height, int width);
