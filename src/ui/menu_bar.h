// The function-key menu bar over the drill page.
#pragma once

#include "session/program.h"

// Opens the menu bar at `item` (1 Help, 2 Dictionary, 3 Verb forms, 4 Verb tenses,
// 5 Options). Returns with page 0 active and visible and colour 15/4.
void open_menu_bar(Program& p, int item);
