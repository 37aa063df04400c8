// All state of one run of the program, one plain struct per subsystem. Tests build a
// fresh Program instead of resetting globals.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "console/console.h"
#include "content/content.h"
#include "files/settings.h"
#include "grammar/words.h"
#include "menus/menu_state.h"
#include "record/record.h"
#include "record/record_read.h"
#include "screens/title.h"

constexpr int kQuestionsPerSession = 20;

struct SessionState {
    int item_count = kItemCount;  // items to draw from, kMinItems..kMaxItems
    std::array<int, kQuestionsPerSession + 1> session_items{};  // [q] item of question q
    std::array<bool, kMaxItems + 1> item_used{};                // [k] item k was taken this session
    int question_number = 1;  // 1..20; 21 after the twentieth question
    // Of a review session, the missed items its first questions ask again, in order.
    std::vector<ReviewItem> review;
    BlankKind highlight_category = BlankKind::verb;  // the words shown in yellow
};

// The question being asked; its sentences and their blanks are in Program::words.
struct QuestionState {
    int current_item = 1;                  // item of the question, 1..item_count
    int modal_choice = 1;                  // 1 sollen, 2 können, 3 müssen (modal tense)
    Tense current_tense = Tense::present;  // the tense both sentences are in
    // Which sentence the learner writes: the settings' choice, or the one a missed item
    // of the record is asked again in.
    Direction direction = Direction::active_to_rodizav;
};

struct ScoreState {
    int correct_keys = 0;       // judged keystrokes that were right
    int total_keys = 0;         // all judged keystrokes
    int perfect_items = 0;      // items finished without a wrong key
    bool item_fault = false;    // the current item had a wrong key or a shown answer
    bool answer_shown = false;  // F10 showed the current item's answer
};

// The session as the learner's record keeps it, filled as its questions end.
struct RecordState {
    SessionEntry entry;         // the session, and its questions ended so far
    size_t written = 0;         // questions of `entry` already in the record
    int right_at_question = 0;  // the session's right keystrokes when this question began
    int total_at_question = 0;  // its judged keystrokes then
};

struct Program {
    explicit Program(Console& console, std::filesystem::path folder = {})
        : con(console), dir(std::move(folder)) {}

    Console& con;
    std::filesystem::path dir;  // folder of passdef and passmanu.doc; empty: the current one
    ContentTables content;
    // A teacher's checked items, drilled in place of the built-in ones; null: built-in.
    const ContentTables* own_items = nullptr;
    std::filesystem::path own_items_file;  // the file they came from, named on the title
    bool review = false;  // each session first asks again the items the record says were missed
    WordLists words;      // the two sentences of the question, with their blanks
    Settings settings;
    SessionState session;
    QuestionState question;
    ScoreState scores;
    RecordState record;

    std::filesystem::path settings_file() const { return dir / "passdef"; }
    std::filesystem::path manual_file() const { return dir / "passmanu.doc"; }
    std::filesystem::path record_file() const { return dir / kRecordFileName; }
};

// The title's line naming the items the session draws from.
inline std::string title_items_line(const Program& p) {
    return items_in_use(p.session.item_count, p.own_items ? p.own_items_file : "");
}

// What the menu bar needs of the program: the console, the current item, the settings
// it edits, the manual and the title's items line.
inline MenuContext menu_context(Program& p) {
    return {p.con,           p.content,           p.question.current_item, p.settings,
            p.manual_file(), title_items_line(p), p.record_file()};
}
