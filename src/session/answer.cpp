#include "session/answer.h"

#include <cmath>
#include <utility>

#include "base/cp437.h"
#include "menus/menu_bar.h"
#include "ui/commands.h"
#include "ui/drill_frame.h"

namespace {

using namespace cp437_letter;

// Seconds per step of the praise flag for each unit of praise_speed.
constexpr double kFlagStepSeconds = 0.01;

// How long a refused key stays on its blank when no other key comes first.
constexpr double kRefusedKeySeconds = 0.3;
// What a refused Space or control key shows: its own CP437 glyph ("♪" for Enter) would
// look like a typed symbol.
constexpr char kRefusedMark = static_cast<char>(0xFA);  // ·

char lowered(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The next key of the entry, with the cursor on the blank it fills: `held`, a key already
// taken, if there is one; blanks typed during the entry are ignored.
Command next_command(Console& con, int row, int col, std::string& held) {
    place_cursor(con, row, col);
    Command key = held.empty() ? read_command(con) : decode_key(std::exchange(held, ""));
    while (key.kind == CommandKind::toggle) key = read_command(con);
    hide_cursor(con);
    return key;
}

// Shows a refused key on the blank at `row`, `col` until the next key or a moment has
// passed, then the blank as it was, in the colour it had. A key already waiting ends it at
// once; it is taken and returned, to be the entry's next key ("" when none waited).
std::string show_refused_key(Console& con, int row, int col, char key) {
    const Cell blank = cell_at(con, con.active_page, row, col);
    const int fg = con.fg, bg = con.bg;
    const unsigned char code = static_cast<unsigned char>(key);
    locate(con, row, col);
    set_color(con, ColorRole::refused_key);
    put_text(con, std::string(1, code <= ' ' || code == 0x7F ? kRefusedMark : key));
    std::string waiting = poll_key(con);
    if (waiting.empty()) wait_key(con, kRefusedKeySeconds);
    locate(con, row, col);
    set_color(con, blank.fg, blank.bg);
    put_text(con, std::string(1, static_cast<char>(blank.ch)));
    set_color(con, fg, bg);
    return waiting;
}

// Draws the flag at `column` and waits one step; true when a key was pressed meanwhile.
bool flag_step(Console& con, int column, const std::string& word, double step_seconds) {
    locate(con, 21, column);
    put_text(con, " " + word + " ");
    return wait_key(con, step_seconds);
}

// The praise flag's trip from column 4 to `last` and back. A key pressed during the trip
// ends it at once, so that a slow flag never looks like a hang; the waiting keys are
// dropped. Returns true when the trip was cut short.
bool travel_flag(Console& con, const std::string& word, double step_seconds) {
    const int last = 79 - static_cast<int>(word.size());
    bool cut = false;
    int column = 4;
    for (int i = 4; i <= last && !cut; ++i) cut = flag_step(con, column = i, word, step_seconds);
    for (int i = last; i >= 4 && !cut; --i) cut = flag_step(con, column = i, word, step_seconds);
    if (cut) {
        // Wipe the flag where it stopped, so the row looks as after a finished trip.
        locate(con, 21, column);
        put_text(con, std::string(word.size() + 2, ' '));
        flush_keys(con);
    }
    return cut;
}

}  // namespace

bool is_right_key(char key, char expected) {
    struct Stand {
        char plain, umlaut;
    };
    // A letter of either case stands in for a capital umlaut...
    for (Stand s : {Stand{'a', kCapA}, Stand{'o', kCapO}, Stand{'u', kCapU}})
        if (lowered(key) == s.plain && expected == s.umlaut) key = s.umlaut;
    // ...and only the small letter for a small umlaut or ß.
    for (Stand s :
         {Stand{'a', kSmallA}, Stand{'o', kSmallO}, Stand{'u', kSmallU}, Stand{'s', kSharpS}})
        if (key == s.plain && expected == s.umlaut) key = s.umlaut;
    return key == expected || key == lowered(expected);
}

bool enter_answer(Program& p, char first_key, Voice voice) {
    Console& con = p.con;
    const Sentence& sentence = sentence_of(p.words, voice);
    const SentencePanel& panel = sentence_panel(voice);
    set_color(con, panel.words);
    bool escaped = false;
    bool first = true;
    std::string held;  // a key that came while a refused key was shown
    for (int w = 1; w <= sentence.blank_count && !escaped; ++w) {
        const std::string& word = sentence.blanks[w];
        for (size_t c = 0; c < word.size(); ++c) {
            const char expected = word[c];
            const int column = sentence.blank_columns[w] + static_cast<int>(c);
            bool done = false;
            while (!done) {
                Command key = first ? decode_key(std::string(1, first_key))
                                    : next_command(con, panel.row, column, held);
                first = false;
                switch (key.kind) {
                    case CommandKind::leave:
                        escaped = true;
                        break;
                    case CommandKind::open_menu:
                        open_menu_bar(menu_context(p), key.menu_item);
                        set_color(con, panel.words);
                        continue;
                    case CommandKind::show_answer:
                        show_answer(p, voice);
                        set_color(con, ColorRole::message_row);
                        return false;
                    case CommandKind::none:  // other extended keys
                    case CommandKind::viewer_help:
                    case CommandKind::credits:
                    case CommandKind::reopen_menu:
                    case CommandKind::previous:
                    case CommandKind::next:
                    case CommandKind::highlight_left:
                    case CommandKind::highlight_right:
                    case CommandKind::page_back:
                    case CommandKind::page_on:
                    case CommandKind::to_start:
                    case CommandKind::to_end:
                        continue;
                    case CommandKind::confirm:
                    case CommandKind::toggle:
                    case CommandKind::letter:
                        break;
                }
                if (escaped) break;

                ++p.scores.total_keys;
                if (is_right_key(key.letter, expected)) {
                    ++p.scores.correct_keys;
                    locate(con, panel.row, column);
                    put_text(con, std::string(1, expected));
                    done = true;
                } else {
                    if (p.settings.beep) beep(con);
                    p.scores.item_fault = true;
                    held = show_refused_key(con, panel.row, column, key.letter);
                }
            }
            if (escaped) break;
        }
    }
    set_color(con, ColorRole::message_row);
    return escaped;
}

void show_answer(Program& p, Voice voice) {
    Console& con = p.con;
    p.scores.answer_shown = true;
    const Sentence& sentence = sentence_of(p.words, voice);
    const SentencePanel& panel = sentence_panel(voice);
    set_color(con, panel.words);
    for (int w = 1; w <= sentence.blank_count; ++w) {
        const std::string& word = sentence.blanks[w];
        for (size_t c = 0; c < word.size(); ++c) {
            locate(con, panel.row, sentence.blank_columns[w] + static_cast<int>(c));
            put_text(con, std::string(1, word[c]));
            p.scores.item_fault = true;
        }
    }
    set_color(con, ColorRole::message_row);
}

void finish_item(Program& p) {
    Console& con = p.con;
    ScoreState& s = p.scores;
    // With no blank switched on nothing was answered: the item is no perfect one.
    if (p.settings.blanks == BlankSet{.on = {}}) s.item_fault = true;
    int pick = static_cast<int>(std::floor(random_unit(con) * kPraiseWordCount)) + 1;
    const std::string& praise = p.content.praise_words[s.item_fault ? 1 : pick];
    set_color(con, ColorRole::message_row);
    locate(con, 21, 4);
    put_text(con, praise);
    put_line(con, " ");
    wait_key(con, 1);
    bool cut = false;
    if (!s.item_fault) {
        ++s.perfect_items;
        cut = travel_flag(con, praise, p.settings.praise_speed * kFlagStepSeconds);
        locate(con, 21, 4);
        put_text(con, praise);
        put_line(con, " ");
    }
    // The key that cut the flag short also ends the pause that follows it.
    if (!cut) wait_key(con, 2);
}
