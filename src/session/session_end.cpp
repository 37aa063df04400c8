/*
 * Writes the session record before showing the results, because the note it may return goes into
 * the results box, then asks the exit question.
 */
#include "session/session_end.h"

#include "base/cp437.h"
#include "screens/exit.h"
#include "screens/results.h"
#include "session/recording.h"

void end_session(Program& p) {
    const std::optional<std::string> record_note = write_session_record(p);
    show_results(p.con, p.scores.correct_keys, p.scores.total_keys, p.scores.perfect_items,
                 p.session.question_number, cp437(record_note.value_or("")));
    confirm_exit(p.con, p.settings, p.settings_file());
}
