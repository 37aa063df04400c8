// The answer to whatever question the program shows, for benchmarks that type like a
// learner on the real program: every question the settings allow (item, tense, modal
// verb) is drawn once in-process with the program's own code, and its two sentence rows
// are kept with the letters of its blanks.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "base/cp437.h"
#include "console/scripted_backend.h"
#include "session/question.h"

// The columns of rows 10 and 16 that a question draws its sentences into.
constexpr int kSentenceColumn = 5;
constexpr int kSentenceWidth = 72;

struct AnswerBook {
    std::map<std::string, std::string> answers;  // rows 10 and 16 (UTF-8) -> blank letters
};

// Rows 10 and 16 as one key of the book.
inline std::string sentence_rows(const std::string& row10, const std::string& row16) {
    return row10 + "\n" + row16;
}

inline AnswerBook make_answer_book(const std::filesystem::path& settings_file) {
    ScriptedBackend backend({});
    Console con;
    con.backend = &backend;
    Program p(con);
    load_settings(p.settings, settings_file);
    load_content(p.content);
    set_pages(con, 0, 0);
    const bool passive = blanked_voice(p.question.direction) == Voice::rodizav;
    AnswerBook book;
    for (int item = 1; item <= kItemCount; ++item) {
        detach_end_marks(p.content, p.words, item);
        p.question.current_item = item;
        for (Tense tense : kTenses) {
            for (int modal = 1; modal <= (tense == Tense::modal ? 3 : 1); ++modal) {
                p.question.current_tense = tense;
                p.question.modal_choice = modal;
                draw_question(p);
                const Sentence& s = sentence_of(p.words, passive ? Voice::rodizav : Voice::active);
                std::string letters;
                for (int b = 1; b <= s.blank_count; ++b) letters += s.blanks[b];
                book.answers.emplace(
                    sentence_rows(utf8(text_at(con, 0, 10, kSentenceColumn, kSentenceWidth)),
                                  utf8(text_at(con, 0, 16, kSentenceColumn, kSentenceWidth))),
                    letters);
            }
        }
    }
    return book;
}

// The blank letters (CP437) of the question whose rows these are; nullptr for none.
inline const std::string* find_answer(const AnswerBook& book, const std::string& row10,
                                      const std::string& row16) {
    auto found = book.answers.find(sentence_rows(row10, row16));
    return found == book.answers.end() ? nullptr : &found->second;
}
