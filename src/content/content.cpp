#include "content/content.h"

#include <optional>

#include "content/baked_content.h"
#include "content/content_text.h"

namespace {

// A stored sentence in `spelling`, blank-padded to its field again.
std::string spelled_sentence(const std::string& field, Spelling spelling) {
    std::string sentence = spelled(sentence_text(field), spelling);
    if (sentence.size() < static_cast<size_t>(kSentenceField)) sentence.resize(kSentenceField, ' ');
    return sentence;
}

// The praise words and the conjugations of the auxiliaries and modal verbs.
void spell_short_tables(ContentTables& c, Spelling spelling) {
    for (std::string& word : c.praise_words) word = spelled(word, spelling);
    for (auto& auxiliary : c.auxiliary_forms)
        for (auto& time : auxiliary)
            for (std::string& form : time) form = spelled(form, spelling);
    for (auto& modal : c.modal_forms)
        for (std::string& form : modal) form = spelled(form, spelling);
}

void spell_items(ContentTables& c, Spelling spelling) {
    for (size_t item = 1; item <= static_cast<size_t>(c.item_count); ++item) {
        for (std::string& part : c.principal_parts[item]) part = spelled(part, spelling);
        // Odd entries are German, even ones their English glosses.
        for (size_t e = 1; e < c.glossary[item].size(); e += 2)
            c.glossary[item][e] = spelled(c.glossary[item][e], spelling);
        c.active_sentence[item] = spelled_sentence(c.active_sentence[item], spelling);
        c.rodizav_sentence[item] = spelled_sentence(c.rodizav_sentence[item], spelling);
    }
}

// The spelling a text shows, when it has a word that only one spelling writes so.
std::optional<Spelling> spelling_shown(std::string_view text) {
    if (first_traditional_only_word(text)) return Spelling::traditional;
    if (first_current_only_word(text)) return Spelling::current;
    return std::nullopt;
}

}  // namespace

void load_content(ContentTables& content) {
    // The tables as the exercise text fills them, baked at build time: a load (one per
    // session) is plain copies, which also restore sentences whose end marks were detached.
    fill_baked_content(content);
    content.spelling = Spelling::traditional;
}

void set_spelling(ContentTables& content, Spelling spelling) {
    if (content.spelling == spelling) return;
    spell_short_tables(content, spelling);
    spell_items(content, spelling);
    content.spelling = spelling;
}

Spelling items_spelling(const ContentTables& c) {
    for (int item = 1; item <= c.item_count; ++item)
        for (int part = 1; part <= 4; ++part)
            if (auto shown = spelling_shown(c.principal_parts[item][part])) return *shown;
    for (int item = 1; item <= c.item_count; ++item) {
        for (size_t e = 1; e < c.glossary[item].size(); e += 2)
            if (auto shown = spelling_shown(c.glossary[item][e])) return *shown;
        for (const auto* sentence : {&c.active_sentence, &c.rodizav_sentence})
            if (auto shown = spelling_shown((*sentence)[item])) return *shown;
    }
    return Spelling::traditional;
}

// Here beside load_content, which it starts from: the text reader itself needs nothing
// baked, so the tool that bakes the tables is made of the reader alone.
ContentTables parse_items_text(std::string_view items_text) {
    ContentTables c;
    load_content(c);
    parse_items(content_lines(items_text), 0, c);
    // The items stay as the teacher wrote them; the built-in short tables follow them.
    c.spelling = items_spelling(c);
    spell_short_tables(c, c.spelling);
    return c;
}
