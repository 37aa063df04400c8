// The pop-ups of the menu bar that show the current item: the dictionary, the verb's
// principal parts, and the help box.
#pragma once

#include "menus/menu_state.h"

// Pairs the dictionary shows: the item's glossary count, at most 6.
int dictionary_pairs(const MenuContext& menu);
// Width of the dictionary box: its longest pair ("German - English") with a margin on
// either side, at most to the screen's last column.
int dictionary_width(const MenuContext& menu);
// Width of the verb-forms box: wide enough for its labels and its longest principal part,
// at most to the screen's last column.
int verb_forms_width(const MenuContext& menu);

// The glossary of the current item, one "word - gloss" line per pair; returns at once.
void show_dictionary(const MenuContext& menu, MenuKeys& keys);
// The four principal parts of the current item's verb under their labels; returns at once.
void show_verb_forms(const MenuContext& menu, MenuKeys& keys);
// The help menu in its box, until a key that returns to the bar.
void help_box(const MenuContext& menu, MenuKeys& keys);
