// One question: the choice of tense and modal verb, the two sentences drawn with
// their highlight, labels and blanks, and the question's key loop.
#pragma once

#include "session/program.h"

enum class QuestionEnd { finished, escaped };

// Asks question `question_number`; `escaped` when the answer entry ended with Esc.
QuestionEnd ask_question(Program& p);

// Draws the modal verb and a tense for the current item, replacing an item whose
// passive sentence is too long for the tenses switched on.
void choose_tense_and_modal(Program& p);

// Rebuilds both sentences in the current tense and draws them with highlight,
// grammar labels, blanks and the clock box.
void draw_question(Program& p);

// The voice whose sentence carries the blanks when the learner writes in `direction`.
Voice blanked_voice(Direction direction);
// True when words of category 1..3 are blanked.
bool blank_switch(const Settings& settings, int category);
