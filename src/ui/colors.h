// The program's colours, each named for what it paints. The pairs live in one table in
// colors.cpp; drawing code names a role and never a number.
#pragma once

#include "console/console.h"

enum class ColorRole {
    blank_screen,       // a page cleared before anything is drawn on it
    key_bar,            // the function-key bar on row 1 of the drill page
    bar_highlight,      // the open item on the menu bar
    shade,              // the shaded background of the drill page
    legend,             // key legends on a light ground: "f10 Answer", the viewer's bar
    legend_key,         // the key a legend starts with: "ESC", "Esc"
    legend_gap,         // the empty stretch of the viewer's bar
    message_row,        // row 21: hints, praise, the farewell
    band,               // rows 22 to 25 under the message row
    band_prompt,        // "Press any key to continue" on row 25
    frame,              // the yellow frames, and the text drawn in their colour
    frame_text,         // white text inside a frame: question number, results, instructions
    title,              // the title screen's lines
    notice,             // the title screen's notice panel
    notice_text,        // the notice's text
    clock,              // the clock box
    active_panel,       // the ACTIVE panel, its name and its grammar labels
    active_words,       // the active sentence
    active_highlight,   // words of the highlighted category in the active sentence
    rodizav_panel,      // the RODIZAV panel, its name and its grammar labels
    rodizav_words,      // the passive sentence
    rodizav_highlight,  // words of the highlighted category in the passive sentence
    refused_key,        // a refused key, shown for a moment on its blank in either panel
    box,                // a pop-up box of the menu bar and its text
    box_label,          // the labels of the verb forms box
    selected_row,       // the cursor row of a list in a box
    manual_frame,       // the manual viewer's frames
    manual_heading,     // the manual's heading
    manual_text,        // the lines of the manual in the window
    manual_keys,        // the keys named under the window
    manual_mark,        // the key of a box open over the viewer, on the viewer's bar
    manual_box,         // a box over the viewer and its text
    manual_box_prompt,  // the prompt in the viewer's help box
    left_behind,        // the screen the program leaves when it ends
    role_count          // the number of roles above; paints nothing
};

struct ColorPair {
    int fg;  // foreground 0-15 (16 and above blink)
    int bg;  // background 0-7
};

// The pair a role paints with.
ColorPair color_pair(ColorRole role);

// Makes `role` the colour of later output.
void set_color(Console& con, ColorRole role);
