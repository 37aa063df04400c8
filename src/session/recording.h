// What the session adds to the learner's record: each question as it ends, the whole
// session when its results appear.
#pragma once

#include <optional>
#include <string>

#include "session/program.h"

// A new session's record: its start and where its items come from.
void begin_session_record(Program& p);

// The current question begins: its keystrokes are counted from here.
void begin_question_record(Program& p);

// The current question ended: answered (perfect or with wrong keys), or shown with F10.
void end_question_record(Program& p);

// Adds the session so far to the record: its line and the questions not yet written, and
// a question the results interrupt as "left". Nothing when it was added, else the line the
// results box shows.
std::optional<std::string> write_session_record(Program& p);
