// The end of a session, the same whether the twenty questions are done or the learner
// pressed Esc: the results, then the exit question.
#pragma once

#include "session/program.h"

// Results, then exit confirmation; returns when the learner declines.
void end_session(Program& p);
