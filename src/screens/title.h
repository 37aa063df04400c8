// The title screen shown at the start of every session and from the help menu.
#pragma once

#include "console/console.h"

// Shows the title over a copy of the drill page and waits for a key press without
// taking the key; leaves the pages as it found them and the message row's colour.
void show_title(Console& con);
