// The Verb tenses and Options check lists: a cursor row, Space ticks and unticks, and
// every change goes into the settings at once.
#pragma once

#include "menus/menu_state.h"

// The tense list in the Verb tenses box; returns with key_pending set and the key that
// finished it in menu_key, and the message row's colour.
void edit_tenses(const MenuContext& menu, MenuKeys& keys);
// The options list (and the praise speed) in the Options box; returns as edit_tenses.
void edit_options(const MenuContext& menu, MenuKeys& keys);
