#include "session/recording.h"

#include <ctime>

namespace {

// The current question as it stands.
QuestionEntry current_question(const Program& p, QuestionOutcome outcome) {
    QuestionEntry q;
    q.question = p.session.question_number;
    q.item = p.question.current_item;
    // The question's end mark is kept apart from its words while it is asked.
    q.sentence = std::string(sentence_text(p.content.active_sentence[q.item]));
    const std::string& end_mark = p.words.active.end_mark;
    if (!q.sentence.empty() && !q.sentence.ends_with(end_mark)) q.sentence += end_mark;
    q.tense = p.question.current_tense;
    q.direction = p.question.direction;
    q.right_keys = p.scores.correct_keys - p.record.right_at_question;
    q.wrong_keys = p.scores.total_keys - p.record.total_at_question - q.right_keys;
    q.outcome = outcome;
    return q;
}

}  // namespace

void begin_session_record(Program& p) {
    p.record = RecordState{};
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    p.record.entry.started = iso_local_time(now.tv_sec, static_cast<int>(now.tv_nsec / 1'000'000));
    p.record.entry.items = record_items_name(p.own_items ? p.own_items_file : "");
}

void begin_question_record(Program& p) {
    p.record.right_at_question = p.scores.correct_keys;
    p.record.total_at_question = p.scores.total_keys;
    p.scores.answer_shown = false;
}

void end_question_record(Program& p) {
    const QuestionOutcome outcome = p.scores.answer_shown ? QuestionOutcome::shown
                                    : p.scores.item_fault ? QuestionOutcome::wrong_keys
                                                          : QuestionOutcome::perfect;
    p.record.entry.questions.push_back(current_question(p, outcome));
}

std::optional<std::string> write_session_record(Program& p) {
    SessionEntry& e = p.record.entry;
    e.tenses = p.settings.tenses;
    e.direction = p.settings.direction;
    e.blanks = p.settings.blanks;
    e.attempted = p.session.question_number - 1;
    e.right_keys = p.scores.correct_keys;
    e.total_keys = p.scores.total_keys;
    e.perfect_items = p.scores.perfect_items;
    e.grades = grade_session(p.scores.correct_keys, p.scores.total_keys, p.scores.perfect_items,
                             p.session.question_number);
    // The question on screen when the results came is written as left; if the session goes
    // on, it is written again when it ends.
    const bool interrupted = p.session.question_number <= kQuestionsPerSession;
    if (interrupted) e.questions.push_back(current_question(p, QuestionOutcome::left));
    std::optional<std::string> note = append_session(e, p.record.written, p.record_file());
    if (interrupted) e.questions.pop_back();
    // A record that was not written stays as it is: the next results try the whole session.
    if (!note) p.record.written = e.questions.size();
    return note;
}
