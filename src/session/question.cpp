#include "session/question.h"

#include <cmath>

#include "base/cp437.h"
#include "content/sentence_rows.h"
#include "menus/menu_bar.h"
#include "session/answer.h"
#include "session/recording.h"
#include "session/session_end.h"
#include "ui/commands.h"
#include "ui/drill_frame.h"

namespace {

struct LabelRow {
    int row;
    ColorRole color;
    // Label text for highlight category 1, 2 and 3.
    const char* text[3];
};

// Grammar labels over and under each sentence; the verb label also carries the tense.
constexpr LabelRow kLabelRows[] = {
    {8,
     ColorRole::active_panel,
     {"     Subject     ", "        Verb        ", "   Direct Object   "}},
    {12,
     ColorRole::active_panel,
     {"     Subject     ", "        Verb     ", "   Direct Object   "}},
    {14,
     ColorRole::rodizav_panel,
     {"     Agent       ", "        Verb        ", "     Subject     "}},
    {18, ColorRole::rodizav_panel, {"     Agent       ", "        Verb     ", "     Subject     "}},
};

bool tense_on(const Settings& settings, Tense tense) {
    return settings.tenses[tense];
}

// A tense a question may be asked in: one switched on, or any tense when none is, so
// that a choice of tense always has something to choose from.
bool tense_allowed(const Settings& settings, Tense tense) {
    for (Tense t : kTenses)
        if (tense_on(settings, t)) return tense_on(settings, tense);
    return true;
}

// The next item above `item` not used in this session, wrapping to item 1.
int replacement_item(const SessionState& s, int item) {
    for (int step = 1; step <= s.item_count; ++step) {
        int candidate = (item - 1 + step) % s.item_count + 1;
        if (!s.item_used[candidate]) return candidate;
    }
    return item;
}

void clear_sentence_rows(Console& con) {
    for (const SentencePanel* panel : {&kActivePanel, &kRodizavPanel}) {
        set_color(con, panel->words);
        locate(con, panel->row, 5);
        put_line(con, std::string(72, ' '));
        for (int row : panel->label_rows) {
            locate(con, row, 12);
            put_line(con, std::string(58, ' '));
        }
    }
    // A sentence of up to 76 characters reaches from column 4 to 79, over the black gap
    // and the frame on either side of its panel: give both back on both sentence rows.
    set_color(con, ColorRole::frame);
    for (int row : {kActivePanel.row, kRodizavPanel.row}) {
        locate(con, row, 4);
        put_text(con, " ");
        locate(con, row, 77);
        put_line(con, cp437(" ║ "));
    }
}

void draw_labels(Program& p) {
    Console& con = p.con;
    const BlankKind category = p.session.highlight_category;
    for (const auto& label : kLabelRows) {
        set_color(con, label.color);
        locate(con, label.row, 30);
        put_line(con, label.text[static_cast<size_t>(category)]);
        if (category == BlankKind::verb) {
            for (int col : {20, 53}) {
                locate(con, label.row, col);
                put_line(con, p.content.tense_names[tense_number(p.question.current_tense)]);
            }
        }
    }
}

// Draws one sentence centred on its row in its panel, blanking the switched-on categories
// when this sentence carries the blanks, and records its blanks afresh.
void draw_sentence(Program& p, Voice voice, bool carries_blanks) {
    Console& con = p.con;
    Sentence& s = sentence_of(p.words, voice);
    const SentencePanel& panel = sentence_panel(voice);
    s.blanks = {};
    s.blank_columns = {};
    s.blank_count = 0;
    int total = 0;
    for (int i = 1; i <= s.word_count; ++i) total += static_cast<int>(s.words[i].size()) + 1;
    int column = sentence_start_column(total);
    locate(con, panel.row, column);
    set_color(con, panel.words);
    for (int i = 1; i <= s.word_count; ++i) {
        int category = s.categories[i];
        if (category == category_digit(p.session.highlight_category))
            set_color(con, panel.highlight);
        if (carries_blanks && blank_switch(p.settings, category) && s.blank_count < kMaxWords) {
            ++s.blank_count;
            s.blank_columns[s.blank_count] = cursor_column(con);
            s.blanks[s.blank_count] = s.words[i];
            put_text(con, std::string(std::min<size_t>(s.words[i].size(), 24), '_'));
        } else {
            put_text(con, s.words[i]);
        }
        set_color(con, panel.words);
        put_text(con, " ");
    }
    locate(con, panel.row, cursor_column(con) - 1);
    put_line(con, s.end_mark);
}

// Steps to the next allowed tense; after one round at most it is back where it started.
// Whether the current item's passive is too long for the tenses that add verbs at its end.
bool item_is_long(const Program& p) {
    return static_cast<int>(
               sentence_text(p.content.rodizav_sentence[p.question.current_item]).size()) >
           kLongPassive;
}

// Up and Down: the next allowed tense in that direction that the item's sentences fit;
// none, and the tense stays.
void step_tense(Program& p, int direction) {
    Tense& tense = p.question.current_tense;
    const bool long_item = item_is_long(p);
    Tense next = tense;
    for (int step = 1; step < kTenseCount; ++step) {
        next = tense_after(next, direction);
        if (tense_allowed(p.settings, next) && (is_simple_tense(next) || !long_item)) {
            tense = next;
            return;
        }
    }
}

// The terminal's cursor on the first blank of the sentence that carries the blanks, where
// the first letter goes; hidden when there is no blank.
void show_cursor_on_first_blank(Program& p) {
    const Voice voice = blanked_voice(p.question.direction);
    const Sentence& s = sentence_of(p.words, voice);
    if (s.blank_count == 0) {
        hide_cursor(p.con);
        return;
    }
    place_cursor(p.con, sentence_panel(voice).row, s.blank_columns[1]);
}

// The answer entry of the question, for the sentence that carries the blanks.
QuestionEnd answer(Program& p, char first_key) {
    p.scores.item_fault = false;
    if (enter_answer(p, first_key, blanked_voice(p.question.direction)))
        return QuestionEnd::escaped;
    finish_item(p);
    end_question_record(p);
    return QuestionEnd::finished;
}

// A missed item of a review is asked in the direction it was missed in, and in its tense
// when that one is switched on and the item fits it; else in the tense just chosen.
void ask_as_missed(Program& p) {
    const SessionState& s = p.session;
    const auto q = static_cast<size_t>(s.question_number);
    if (q > s.review.size() || s.review[q - 1].item != p.question.current_item) return;
    const ReviewItem& missed = s.review[q - 1];
    p.question.direction = missed.direction;
    if (tense_allowed(p.settings, missed.tense) &&
        (is_simple_tense(missed.tense) || !item_is_long(p)))
        p.question.current_tense = missed.tense;
}

}  // namespace

Voice blanked_voice(Direction direction) {
    return direction == Direction::active_to_rodizav ? Voice::rodizav : Voice::active;
}

bool blank_switch(const Settings& settings, int category) {
    return category >= 1 && category <= kBlankKindCount &&
           settings.blanks.on[static_cast<size_t>(category - 1)];
}

// Random draws of a tense before the first allowed one is taken instead; with one tense
// in seven allowed, the draws run out about once in 10^67 choices.
constexpr int kMostTenseDraws = 1000;

// The first tense the item can be asked in: an allowed one that its sentences fit. A long
// passive that no allowed tense fits, and no other item can replace, is asked in the
// Present: it is never drawn over the frame.
Tense first_fitting_tense(const Settings& settings, bool long_passive) {
    for (Tense t : kTenses)
        if (tense_allowed(settings, t) && (is_simple_tense(t) || !long_passive)) return t;
    return Tense::present;
}

void choose_tense_and_modal(Program& p) {
    QuestionState& q = p.question;
    const Settings& settings = p.settings;
    for (;;) {
        q.modal_choice = static_cast<int>(std::floor(random_unit(p.con) * 3 + 1));
        detach_end_marks(p.content, p.words, q.current_item);
        int length =
            static_cast<int>(sentence_text(p.content.rodizav_sentence[q.current_item]).size());
        const bool long_passive = length > kLongPassive;
        const bool simple_tense_allowed =
            tense_allowed(settings, Tense::present) || tense_allowed(settings, Tense::imperfect);
        bool replaced = false;
        for (int draw = 1;; ++draw) {
            q.current_tense =
                tense_of(static_cast<int>(std::floor(random_unit(p.con) * kTenseCount)) + 1);
            if (long_passive && !simple_tense_allowed) {
                const int next = replacement_item(p.session, q.current_item);
                // With every item used there is none to take instead: this one is asked.
                if (next != q.current_item) {
                    q.current_item = next;
                    p.session.item_used[q.current_item] = true;
                    replaced = true;
                    break;
                }
            }
            const bool fits = tense_allowed(settings, q.current_tense) &&
                              (is_simple_tense(q.current_tense) || !long_passive);
            if (fits) break;
            if (draw == kMostTenseDraws || (long_passive && !simple_tense_allowed)) {
                q.current_tense = first_fitting_tense(settings, long_passive);
                break;
            }
        }
        if (!replaced) return;
    }
}

void draw_question(Program& p) {
    Console& con = p.con;
    const QuestionState& q = p.question;
    clear_sentence_rows(con);
    split_sentences(p.content, p.words, q.current_item);
    build_tense(p.content, p.words, q.current_item, q.current_tense, q.modal_choice);
    if (p.settings.labels) draw_labels(p);
    const Voice blanked = blanked_voice(p.question.direction);
    draw_sentence(p, Voice::active, blanked == Voice::active);
    draw_sentence(p, Voice::rodizav, blanked == Voice::rodizav);
    draw_clock_box(con, p.settings.clock);
}

QuestionEnd ask_question(Program& p) {
    Console& con = p.con;
    draw_voice_panels(con);
    draw_question_box(con, p.session.question_number);
    p.question.current_item = p.session.session_items[p.session.question_number];
    p.question.direction = p.settings.direction;
    choose_tense_and_modal(p);
    ask_as_missed(p);
    begin_question_record(p);
    draw_question(p);

    bool drop_waiting_keys = true;
    for (;;) {
        if (drop_waiting_keys) flush_keys(con);
        drop_waiting_keys = true;
        show_cursor_on_first_blank(p);
        Command key = read_command(con);
        hide_cursor(con);
        switch (key.kind) {
            case CommandKind::open_menu: {
                const Direction chosen = p.settings.direction;
                open_menu_bar(menu_context(p), key.menu_item);
                // A direction chosen in the options applies at once, to this question too.
                if (p.settings.direction != chosen) p.question.direction = p.settings.direction;
                draw_question(p);
                break;
            }
            case CommandKind::show_answer:
                p.scores.item_fault = false;
                show_answer(p, blanked_voice(p.question.direction));
                finish_item(p);
                end_question_record(p);
                return QuestionEnd::finished;
            case CommandKind::previous:
            case CommandKind::next: {
                const Tense before = p.question.current_tense;
                step_tense(p, key.kind == CommandKind::next ? 1 : -1);
                if (p.question.current_tense != before) {
                    draw_question(p);
                } else {
                    drop_waiting_keys = false;
                }
                break;
            }
            case CommandKind::highlight_left:
            case CommandKind::highlight_right: {
                BlankKind& category = p.session.highlight_category;
                category =
                    blank_kind_after(category, key.kind == CommandKind::highlight_right ? 1 : -1);
                draw_question(p);
                break;
            }
            case CommandKind::none:  // extended keys that mean nothing here
            case CommandKind::viewer_help:
            case CommandKind::credits:
            case CommandKind::reopen_menu:
            case CommandKind::page_back:
            case CommandKind::page_on:
            case CommandKind::to_start:
            case CommandKind::to_end:
                drop_waiting_keys = false;
                break;
            case CommandKind::leave:
                end_session(p);
                draw_question(p);
                break;
            case CommandKind::confirm:
            case CommandKind::toggle:
            case CommandKind::letter:
                return answer(p, key.letter);
        }
    }
}
