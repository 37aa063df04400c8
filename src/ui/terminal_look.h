// What the terminal back-end takes from the drill's screen: its main colours, the colour of
// highlighted words, and the request shown while the window is too small.
#pragma once

#include "console/terminal_backend.h"

TerminalLook terminal_look();
