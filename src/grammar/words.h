// Word lists of the current item's two sentences, with a category per word, and
// their rewriting into the seven tenses. Pure: no screen, no keys.
#pragma once

#include <array>
#include <string>

#include "content/content.h"

constexpr int kMaxWords = 20;       // word slots of a sentence
constexpr int kMaxCategories = 96;  // category slots: one for each digit of a stored code

using WordSlots = std::array<std::string, kMaxWords + 1>;   // [1..kMaxWords]
using CategorySlots = std::array<int, kMaxCategories + 1>;  // [1..kMaxCategories]
using BlankColumns = std::array<int, kMaxWords + 1>;        // [1..kMaxWords]

// The two sentences of an item.
enum class Voice { active, rodizav };

// One sentence of the current item: its words with a category each and its end mark, as
// the grammar builds them, and the blanks the question screen cuts into it.
// Word categories: 0 other, 1 subject (active) / agent (passive), 2 verb,
// 3 direct object (active) / subject (passive).
struct Sentence {
    WordSlots words;             // [1..word_count]
    CategorySlots categories{};  // [i] category of word i
    int word_count = 0;
    std::string end_mark;          // "." or "?"
    WordSlots blanks;              // [b] word hidden by blank b
    BlankColumns blank_columns{};  // [b] column of blank b's first underscore
    int blank_count = 0;
};

struct WordLists {
    Sentence active;   // the active sentence
    Sentence rodizav;  // the passive sentence
};

inline Sentence& sentence_of(WordLists& words, Voice voice) {
    return voice == Voice::rodizav ? words.rodizav : words.active;
}
inline const Sentence& sentence_of(const WordLists& words, Voice voice) {
    return voice == Voice::rodizav ? words.rodizav : words.active;
}

// Takes the final mark off both stored sentences of the item into the end marks.
void detach_end_marks(ContentTables& content, WordLists& words, int item);

// Rebuilds both word lists and category lists from the item's stored sentences and codes.
void split_sentences(const ContentTables& content, WordLists& words, int item);

// Rewrites freshly split lists into `tense`; `modal_choice` 1 sollen, 2 können, 3 müssen
// is used for the modal tense.
void build_tense(const ContentTables& content, WordLists& words, int item, Tense tense,
                 int modal_choice);

// The word with its first character capitalised when it is a small letter a to z, ä, ö or ü.
std::string capitalize_first(std::string word);

// The word as it stands at `position` of a sentence (0: the first, with its capital).
inline std::string as_at(const std::string& word, size_t position) {
    return position == 0 ? capitalize_first(word) : word;
}
