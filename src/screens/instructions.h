// Three pages of instructions over the help menu.
#pragma once

#include "console/console.h"

// Shows the three pages one after another, each until the next key press (the key is not
// taken) over a copy of the popup page; returns with the pages as it found them.
void show_instructions(Console& con);
