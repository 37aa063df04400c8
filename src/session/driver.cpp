#include "session/driver.h"

#include <cmath>

#include "base/cp437.h"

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
    // A review needs the items' sentences before its title; a normal session fills its
    // tables while the title is read, so that the first screen waits only for what it shows.
    const std::string review_line = p.review ? choose_review_items(p) : "";
    draw_session_items(p);
    begin_session_record(p);

    clear_screen(con);
    draw_drill_screen(con);
    show_title(con, title_items_line(p), review_line);
    if (!p.review) load_session_content(p);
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

std::string choose_review_items(Program& p) {
    load_session_content(p);
    const ReviewChoice choice =
        choose_review(p.record_file(), record_items_name(p.own_items ? p.own_items_file : ""),
                      p.content.active_sentence);
    p.session.review.clear();
    std::vector<bool> taken(static_cast<size_t>(p.session.item_count) + 1);
    for (const ReviewItem& missed : choice.items) {
        if (missed.item < 1 || missed.item > p.session.item_count || taken[missed.item]) continue;
        taken[missed.item] = true;
        p.session.review.push_back(missed);
    }
    const std::string trouble = record_trouble(choice.read, kRecordFileName);
    if (!trouble.empty()) return cp437(trouble);
    const size_t n = p.session.review.size();
    if (n == 0) return "Nothing to review: a normal session";
    return std::to_string(n) + (n == 1 ? " missed item" : " missed items") + " asked first";
}

void draw_session_items(Program& p) {
    SessionState& s = p.session;
    // The missed items of a review come first, each once; the others are drawn at random.
    int q = 1;
    for (const ReviewItem& missed : s.review) {
        if (q > kQuestionsPerSession) break;
        s.session_items[q++] = missed.item;
        s.item_used[missed.item] = true;
    }
    for (; q <= kQuestionsPerSession; ++q) {
        int k;
        do {
            k = static_cast<int>(std::floor(random_unit(p.con) * s.item_count)) + 1;
        } while (s.item_used[k]);
        s.session_items[q] = k;
        s.item_used[k] = true;
    }
}
