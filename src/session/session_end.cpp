#include "session/session_end.h"

#include "screens/exit.h"
#include "screens/results.h"

void end_session(Program& p) {
    show_results(p.con, p.scores.correct_keys, p.scores.total_keys, p.scores.perfect_items,
                 p.session.question_number);
    confirm_exit(p.con, p.settings, p.settings_file());
}
