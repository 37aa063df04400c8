#include "session/driver.h"

#include <cmath>

#include "screens/title.h"
#include "session/question.h"
#include "session/recording.h"
#include "session/session_end.h"
#include "ui/drill_frame.h"
#include "ui/overlay.h"

void run_program(Program& p) {
    p.scores = ScoreState{};
    // Each session ends in the exit confirmation; declining it starts the next one.
    for (;;) start_session(p);
}

void start_session(Program& p) {
    Console& con = p.con;
    set_pages(con, kPopupPage, kPopupPage);
    clear_screen(con);
    p.session.highlight_category = BlankKind::verb;
    load_settings(p.settings, p.settings_file());
    p.scores.correct_keys = p.scores.total_keys = p.scores.perfect_items = 0;
    p.session.item_count = p.own_items ? p.own_items->item_count : kItemCount;
    seed_random(con, seconds_since_midnight(con));
    p.session.item_used.fill(false);
    draw_session_items(p);
    begin_session_record(p);

    clear_screen(con);
    draw_drill_screen(con);
    show_title(con, title_items_line(p));
    // The exercise tables are filled while the title is read: the first screen waits only
    // for what it shows, and every question comes after this.
    load_session_content(p);
    draw_sentence_frame(con);

    for (p.session.question_number = 1; p.session.question_number <= kQuestionsPerSession;
         ++p.session.question_number) {
        if (ask_question(p) == QuestionEnd::escaped) break;
    }
    end_session(p);
}

void load_session_content(Program& p) {
    if (p.own_items)
        p.content = *p.own_items;  // a copy, which restores detached end marks as a load does
    else
        load_content(p.content);
    set_spelling(p.content, chosen_spelling(p.settings));
}

void draw_session_items(Program& p) {
    SessionState& s = p.session;
    for (int q = 1; q <= kQuestionsPerSession; ++q) {
        int k;
        do {
            k = static_cast<int>(std::floor(random_unit(p.con) * s.item_count)) + 1;
        } while (s.item_used[k]);
        s.session_items[q] = k;
        s.item_used[k] = true;
    }
}
