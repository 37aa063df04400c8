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
#include "test_support.h"
#include "ui/drill_frame.h"

// The settings of most tests: every tense, clock, beep and labels on, passive blanks,
// verbs blanked, a fast flag.
inline const char* const kAllTenses = "1111111\r\n11111010\r\n .0625 \r\n";

struct ProgramRun {
    TempDir dir;
    ScriptedBackend backend;
    Console con;
    Program p;
    std::vector<Page> waits;          // the visible page at every key wait, in order
    std::vector<CursorSpot> cursors;  // the cursor at every key wait
    bool exited = false;              // the program ended through the exit confirmation

    explicit ProgramRun(const std::string& keys, const std::string& passdef = kAllTenses)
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
        load_content(p.content);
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

inline std::string text_of(const Page& page, int row, int col, int length) {
    std::string text;
    for (int c = col; c < col + length && c <= kCols; ++c)
        text.push_back(static_cast<char>(page[(row - 1) * kCols + (c - 1)].ch));
    return utf8(text);
}

inline Cell cell_of(const Page& page, int row, int col) {
    return page[(row - 1) * kCols + (col - 1)];
}

// The text of a whole row with the blanks at either end removed.
inline std::string row_of(const Page& page, int row) {
    std::string text = text_of(page, row, 1, 80);
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}
