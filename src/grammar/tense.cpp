// Rewriting the freshly split word lists of an item into one of the seven tenses.
#include <string_view>

#include "base/cp437.h"
#include "grammar/words.h"

namespace {

constexpr int kVerb = 2;  // category of the verb words

enum Auxiliary { kWerden = 1, kSein, kHaben };
enum Time { kNow = 1, kPast };

// First position holding a verb word, or 0 when there is none.
int finite_slot(const Sentence& s) {
    for (int i = 1; i <= s.word_count && i <= kMaxWords; ++i)
        if (s.categories[i] == kVerb) return i;
    return 0;
}

// The finite form: a verb-first question starts with a capital.
void put_finite(Sentence& s, int slot, const std::string& word) {
    s.words[slot] = slot == 1 ? capitalize_first(word) : word;
}

void put_verb_at(Sentence& s, int slot, const std::string& word) {
    s.words[slot] = word;
    s.categories[slot] = kVerb;
}

// Adds a verb word at the end; a full sentence is left as it is.
void append_verb(Sentence& s, const std::string& word) {
    if (s.word_count >= kMaxWords) return;
    put_verb_at(s, ++s.word_count, word);
}

// A form for person 1..7 of a conjugation row; empty for an index outside the table.
const std::string& by_person(const std::array<std::string, 8>& row, int person) {
    static const std::string none;
    return person >= 1 && person <= 7 ? row[person] : none;
}

const std::array<std::string, 8>& modal_row(const ContentTables& content, int modal_choice) {
    return content.modal_forms[modal_choice >= 1 && modal_choice <= 3 ? modal_choice : 1];
}

// The vowel before a final ß is short after "o" and after an "i" that is not part of the
// diphthong "ei" ("ließ" ends in a long "ie" anyway: its vowel here is the "e").
bool short_vowel_before_final_eszett(std::string_view word) {
    if (word.size() < 2) return false;
    const char vowel = word[word.size() - 2];
    if (vowel == 'o') return true;
    return vowel == 'i' && !(word.size() >= 3 && word[word.size() - 3] == 'e');
}

// Appends an ending that starts with a vowel: a final ß after a short vowel is spelled
// "ss" between vowels ("schloß" + "en" is "schlossen"; "aß" + "en" stays "aßen").
std::string with_vowel_ending(std::string w, std::string_view ending) {
    if (w.ends_with(cp437_letter::kSharpSText) && short_vowel_before_final_eszett(w))
        w.replace(w.size() - cp437_letter::kSharpSText.size(), cp437_letter::kSharpSText.size(),
                  "ss");
    return w.append(ending);
}

// The imperfect of the stored form (first and third person) for any person.
std::string imperfect_for_person(std::string w, int person) {
    const size_t blank = w.rfind(' ');
    if (blank != std::string::npos) w.resize(blank);  // a separable particle stays in place
    switch (person) {
        case 4:
        case 6:
        case 7:
            if (w.ends_with("e")) w.pop_back();
            return with_vowel_ending(w, "en");
        case 2:
            // A stem ending in a hissing sound or in d or t keeps the "e": "du lasest",
            // "du aßest", "du schlossest", "du fandest".
            for (std::string_view end : {"s", "z", "d", "t"})
                if (w.ends_with(end)) return w + "est";
            if (w.ends_with(cp437_letter::kSharpSText)) return with_vowel_ending(w, "est");
            return w + "st";
        case 5:
            if (w.ends_with("d") || w.ends_with("t")) return w + "et";
            return w + "t";
        default:
            return w;
    }
}

void build_active(const ContentTables& content, Sentence& active, int item, Tense tense,
                  int modal_choice) {
    if (tense == Tense::present) return;
    const int f = finite_slot(active);
    if (f == 0) return;
    const int p = content.active_person[item];
    const auto& parts = content.principal_parts[item];

    if (tense == Tense::imperfect) {
        put_finite(active, f, imperfect_for_person(parts[3], p));
        return;
    }

    const auto& aux = content.auxiliary_forms;
    std::string finite;
    std::string closing = parts[4];
    switch (tense) {
        case Tense::future:
            finite = by_person(aux[kWerden][kNow], p), closing = parts[1];
            break;
        case Tense::present_perfect:
            finite = by_person(aux[kHaben][kNow], p);
            break;
        case Tense::past_perfect:
            finite = by_person(aux[kHaben][kPast], p);
            break;
        case Tense::future_perfect:
            finite = by_person(aux[kWerden][kNow], p);
            break;
        case Tense::modal:
            finite = by_person(modal_row(content, modal_choice), p), closing = parts[1];
            break;
        case Tense::present:
        case Tense::imperfect:
            return;  // done above
    }
    put_finite(active, f, finite);
    // A separable particle at the end gives way to the whole infinitive or participle.
    if (active.categories[active.word_count] == kVerb)
        put_verb_at(active, active.word_count, closing);
    else
        append_verb(active, closing);
    if (tense == Tense::future_perfect) append_verb(active, "haben");
}

void build_passive(const ContentTables& content, Sentence& passive, int item, Tense tense,
                   int modal_choice) {
    const int f = finite_slot(passive);
    if (f == 0) return;
    const int p = content.rodizav_person[item];
    const auto& aux = content.auxiliary_forms;
    switch (tense) {
        case Tense::present:
            break;  // the sentence as it is stored
        case Tense::imperfect:
            put_finite(passive, f, by_person(aux[kWerden][kPast], p));
            break;
        case Tense::future:
            append_verb(passive, "werden");
            break;
        case Tense::present_perfect:
            put_finite(passive, f, by_person(aux[kSein][kNow], p));
            append_verb(passive, "worden");
            break;
        case Tense::past_perfect:
            put_finite(passive, f, by_person(aux[kSein][kPast], p));
            append_verb(passive, "worden");
            break;
        case Tense::future_perfect:
            append_verb(passive, "worden");
            append_verb(passive, "sein");
            break;
        case Tense::modal:
            put_finite(passive, f, by_person(modal_row(content, modal_choice), p));
            append_verb(passive, "werden");
            break;
    }
}

}  // namespace

void build_tense(const ContentTables& content, WordLists& words, int item, Tense tense,
                 int modal_choice) {
    build_active(content, words.active, item, tense, modal_choice);
    build_passive(content, words.rodizav, item, tense, modal_choice);
}

std::string capitalize_first(std::string word) {
    if (word.empty()) return word;
    char& c = word[0];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // A teacher's file may start a sentence with a verb such as "öffnen".
    if (c == cp437_letter::kSmallA) c = cp437_letter::kCapA;
    if (c == cp437_letter::kSmallO) c = cp437_letter::kCapO;
    if (c == cp437_letter::kSmallU) c = cp437_letter::kCapU;
    return word;
}
