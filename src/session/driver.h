// The spine of the program: sessions of twenty questions, one after another, until
// the learner confirms the exit.
#pragma once

#include <string>

#include "session/program.h"

// Program start: runs sessions until the exit is confirmed (ProgramExit) or a file
// error ends the program (FatalError). Never returns normally.
[[noreturn]] void run_program(Program& p);

// Starts a practice session and runs its questions; returns when the learner declines
// the exit confirmation at its end.
void start_session(Program& p);

// Fills the session's tables, the built-in items or the teacher's, in the spelling of the
// settings.
void load_session_content(Program& p);

// Of a review session: fills the session's tables and takes from the record the missed
// items of the items drilled into session.review. Returns the title's line for it: how
// many come first, "Nothing to review: a normal session", or why the record could not be
// read (CP437).
std::string choose_review_items(Program& p);

// Draws twenty distinct items for the session, the missed items of a review first.
void draw_session_items(Program& p);
