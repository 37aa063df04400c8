// Word lists of the current item's two sentences, with a category per word, and
// their rewriting into the seven tenses. Pure: no screen, no keys.
#pragma once

#include <array>
#include <string>

#include "content/content.h"

constexpr int kMaxWords = 20;  // word slots of a list

// Word categories: 0 other, 1 subject (active) / agent (passive), 2 verb,
// 3 direct object (active) / subject (passive).
struct WordLists {
    std::array<std::string, 21> active_words;   // [1..active_word_count]
    std::array<std::string, 21> rodizav_words;  // [1..rodizav_word_count]
    std::array<int, 97> active_categories{};    // [i] category of active word i
    std::array<int, 97> rodizav_categories{};   // [i] category of passive word i
    int active_word_count = 0;
    int rodizav_word_count = 0;
    std::string active_end_mark;   // "." or "?"
    std::string rodizav_end_mark;  // "." or "?"
};

// Takes the final mark off both stored sentences of the item into the end marks.
void detach_end_marks(ContentTables& content, WordLists& words, int item);

// Rebuilds both word lists and category lists from the item's stored sentences and codes.
void split_sentences(const ContentTables& content, WordLists& words, int item);

// Rewrites freshly split lists into `tense` (1 Present ... 7 Modal); `modal_choice`
// 1 sollen, 2 können, 3 müssen is used for tense 7.
void build_tense(const ContentTables& content, WordLists& words, int item, int tense,
                 int modal_choice);

// The word with its first character capitalised when it is one of a to z.
std::string capitalize_first(std::string word);
