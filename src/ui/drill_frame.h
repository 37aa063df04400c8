// The drill page: function-key bar, shaded background, key legend, question
// number box, clock box, the sentence frame and the two voice panels.
#pragma once

#include "console/console.h"
#include "grammar/words.h"
#include "ui/colors.h"

// Where a sentence goes in its voice's panel, and its colours.
struct SentencePanel {
    int row;              // row of the sentence
    int label_rows[2];    // rows of the grammar labels over and under it
    ColorRole panel;      // the panel, its name and its labels
    ColorRole words;      // the sentence
    ColorRole highlight;  // the words of the highlighted category
};
inline constexpr SentencePanel kActivePanel = {
    10, {8, 12}, ColorRole::active_panel, ColorRole::active_words, ColorRole::active_highlight};
inline constexpr SentencePanel kRodizavPanel = {
    16, {14, 18}, ColorRole::rodizav_panel, ColorRole::rodizav_words, ColorRole::rodizav_highlight};

inline const SentencePanel& sentence_panel(Voice voice) {
    return voice == Voice::rodizav ? kRodizavPanel : kActivePanel;
}

// Draws the fixed drill screen on the drill page and shows it; leaves the band's colour.
void draw_drill_screen(Console& con);
// The yellow double frame around both panels; leaves the frame's colour.
void draw_sentence_frame(Console& con);
// The red ACTIVE and blue RODIZAV panels, the message row and the band; leaves the
// band's colour.
void draw_voice_panels(Console& con);
// The box with the question number n; leaves the frame text's colour.
void draw_question_box(Console& con, int n);
// The clock box with the time, or shading when it is not shown; leaves the message row's
// colour.
void draw_clock_box(Console& con, bool show);
// The hint under a box on the message row, " Press {ESC} to exit ", in the message row's
// colour; the cursor goes to the start of the next row.
void press_esc_hint(Console& con);

enum class FrameLines { single, double_ };

// A framed box of rows `top` to `bottom` from column `col`: a blank, the frame around
// `inner` blank columns, a blank. Drawn in the current colour.
void draw_frame(Console& con, int top, int bottom, int col, int inner, FrameLines lines);
// A framed box of rows `top` to `bottom` from column `col`: the frame around `inner`
// blank columns, with no margin. Drawn in the current colour.
void draw_box(Console& con, int top, int bottom, int col, int inner, FrameLines lines);
// `count` copies of a CP437 text.
std::string repeated(std::string_view text, int count);
