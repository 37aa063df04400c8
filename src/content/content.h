// The built-in teaching content: praise words, tense names, the conjugation of the
// auxiliaries and modal verbs, and the exercise items (the 96 built-in ones, or those of a
// teacher's file). All texts are CP437. Every table counts from 1; index 0 is unused.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "content/spelling.h"
#include "content/tense.h"

constexpr int kItemCount = 96;       // built-in items
constexpr int kMinItems = 20;        // items of a file: a session asks 20 different ones
constexpr int kMaxItems = 999;       // items of a file at most
constexpr int kSentenceField = 64;   // width of a stored, blank-padded sentence
constexpr int kPraiseWordCount = 7;  // praise words the content holds

struct ContentTables {
    // [1..kPraiseWordCount] short praise shown after an answer
    std::array<std::string, kPraiseWordCount + 1> praise_words;
    std::array<std::string, kTenseCount + 1> tense_names;  // [tense_number] name of each tense
    // [auxiliary 1 werden, 2 sein, 3 haben][time 1 present, 2 imperfect][person 1..7]
    std::array<std::array<std::array<std::string, 8>, 3>, 4> auxiliary_forms;
    // [modal 1 sollen, 2 können, 3 müssen][person 1..7]
    std::array<std::array<std::string, 8>, 4> modal_forms;
    int item_count = 0;  // items held; every item table has item_count + 1 entries
    // [item][1 infinitive, 2 third person singular present, 3 imperfect, 4 past participle]
    std::vector<std::array<std::string, 5>> principal_parts;
    std::vector<int> glossary_count;  // [item] number of glossary pairs, <= 6
    // [item][1..12]: entry 2k-1 German, entry 2k its English gloss
    std::vector<std::array<std::string, 13>> glossary;
    std::vector<std::string> active_code;   // [item] category digit per word
    std::vector<std::string> rodizav_code;  // [item] category digit per word
    std::vector<int> active_person;         // [item] person 1..7
    std::vector<int> rodizav_person;        // [item] person 1..7
    // [item] sentence with its final mark, blank-padded to kSentenceField characters
    std::vector<std::string> active_sentence;
    std::vector<std::string> rodizav_sentence;
    // The spelling every German text of the tables is written in.
    Spelling spelling = Spelling::traditional;
};

// A stored sentence without the blanks that only fill its field.
inline std::string_view sentence_text(std::string_view field) {
    while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
    return field;
}

// Gives every item table room for items 1..count, each empty.
void set_item_count(ContentTables& content, int count);

// Fills every table from the built-in exercise text, restoring any sentence whose
// end mark was detached since the last load. The built-in texts are in the traditional
// spelling.
void load_content(ContentTables& content);

// Writes every German text of the tables in `spelling` and records it: the praise words,
// the auxiliaries and modal verbs, the principal parts, the German entries of the
// glossaries (never their English glosses) and both sentences, each kept blank-padded to
// its field, with or without its end mark. Tables already in `spelling` are left as they
// are.
void set_spelling(ContentTables& content, Spelling spelling);

// The spelling the items of the tables are written in: that of the first word of their
// principal parts that only one spelling writes so, else that of the first such word of
// their glossaries and sentences; traditional when no word tells them apart.
Spelling items_spelling(const ContentTables& content);
