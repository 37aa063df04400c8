// Runs the real program in-process on the scripted back-end and keeps what the screen
// showed each time the program waited for a key.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/cp437.h"
#include "base/errors.h"
#include "console/scripted_backend.h"
#include "content/content.h"
#include "session/driver.h"
#include "session/program.h"
#include "session/question.h"
#include "settings_lines.h"
#include "test_support.h"
#include "ui/colors.h"
#include "ui/drill_frame.h"

// The settings of most tests: every tense, clock, beep and labels on, passive blanks,
// verbs blanked, a fast flag.
inline const Settings kAllTenses = [] {
    Settings s;
    s.blanks = only_blanks({BlankKind::verb});
    s.praise_speed = kFastestPraiseSpeed;
    return s;
}();

struct ProgramRun {
    TempDir dir;
    ScriptedBackend backend;
    Console con;
    Program p;
    std::vector<Page> waits;          // the visible page at every key wait, in order
    std::vector<CursorSpot> cursors;  // the cursor at every key wait
    bool exited = false;              // the program ended through the exit confirmation

    // A run whose settings file holds `settings`.
    explicit ProgramRun(const std::string& keys, const Settings& settings = kAllTenses)
        : ProgramRun(keys, settings_text(settings)) {}

    // A run whose settings file holds exactly the text `passdef`.
    ProgramRun(const std::string& keys, const std::string& passdef)
        : backend(parse_keys(keys)), p(con, dir.path) {
        con.backend = &backend;
        write_file(dir / "passdef", passdef);
        backend.on_key_wait = [this] {
            waits.push_back(backend.shown);
            cursors.push_back(backend.cursor);
        };
    }

    // Runs the whole program from its start until the script runs dry or it ends.
    void run() {
        try {
            run_program(p);
        } catch (const ScriptEnded&) {
        } catch (const ProgramExit&) {
            exited = true;
        }
    }

    // Sets up what a session has drawn before its first question, with `item` as the
    // item of question `question`, without the title screen.
    void prepare_question(int item, int question = 1) {
        load_settings(p.settings, p.settings_file());
        load_session_content(p);
        seed_random(con, 1);
        set_pages(con, 1, 1);
        clear_screen(con);
        draw_drill_screen(con);
        draw_sentence_frame(con);
        p.session.item_used.fill(false);
        p.session.question_number = question;
        p.session.session_items[question] = item;
        p.session.item_used[item] = true;
    }

    // The screen the learner sees now, or at key wait `n` (negative counts from the end).
    const Page& screen(int n = -1) const {
        return n < 0 ? waits.at(waits.size() + n) : waits.at(n);
    }
};

// The letters of every blank of the current question, in order, as keys of a script.
inline std::vector<ScriptStep> right_answer(const Program& p) {
    const Sentence& s = sentence_of(p.words, blanked_voice(p.question.direction));
    std::vector<ScriptStep> keys;
    for (int b = 1; b <= s.blank_count; ++b)
        for (char c : s.blanks[b]) keys.push_back({std::string(1, c)});
    return keys;
}

inline std::string text_of(const Page& page, int row, int col, int length) {
    std::string text;
    for (int c = col; c < col + length && c <= kCols; ++c)
        text.push_back(static_cast<char>(page[(row - 1) * kCols + (c - 1)].ch));
    return utf8(text);
}

inline Cell cell_of(const Page& page, int row, int col) {
    return page[(row - 1) * kCols + (col - 1)];
}

// A cell holding the CP437 character `ch` in the colours of `role`.
inline Cell cell_in(ColorRole role, unsigned char ch = ' ') {
    const ColorPair pair = color_pair(role);
    return Cell{ch, static_cast<unsigned char>(pair.fg), static_cast<unsigned char>(pair.bg)};
}

// A cell holding the one character `utf8_char` in the colours of `role`.
inline Cell cell_in(ColorRole role, const char* utf8_char) {
    return cell_in(role, static_cast<unsigned char>(cp437(utf8_char)[0]));
}

// Whether `cell` is painted in the colours of `role`, whatever it holds.
inline bool painted_in(const Cell& cell, ColorRole role) {
    return cell == cell_in(role, cell.ch);
}

// A cell in a failed expectation: its character and its colours.
inline void PrintTo(const Cell& cell, std::ostream* out) {
    *out << "'" << utf8(std::string(1, static_cast<char>(cell.ch))) << "' in "
         << static_cast<int>(cell.fg) << "/" << static_cast<int>(cell.bg);
}

// The text of a whole row with the blanks at either end removed.
inline std::string row_of(const Page& page, int row) {
    std::string text = text_of(page, row, 1, 80);
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}
