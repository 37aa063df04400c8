// Three pages of instructions over the help menu.
#pragma once

#include "console/console.h"

// Shows the three pages one after another, each until the next key press (the key is not
// taken); returns with page 1 active and visible.
void show_instructions(Console& con);
