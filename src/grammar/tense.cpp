// Rewriting the freshly split word lists of an item into one of the seven tenses.
#include <string_view>

#include "console/cp437.h"
#include "grammar/words.h"

namespace {

constexpr int kVerb = 2;  // category of the verb words

enum Tense {
    kPresent = 1,
    kImperfect,
    kFuture,
    kPresentPerfect,
    kPastPerfect,
    kFuturePerfect,
    kModal
};
enum Auxiliary { kWerden = 1, kSein, kHaben };
enum Time { kNow = 1, kPast };

// One word list with its categories and count, so both sentences share the code.
struct List {
    std::array<std::string, 21>& words;
    std::array<int, 97>& categories;
    int& count;

    // First position holding a verb word, or 0 when there is none.
    int finite_slot() const {
        for (int i = 1; i <= count && i <= kMaxWords; ++i)
            if (categories[i] == kVerb) return i;
        return 0;
    }
    // The finite form: a verb-first question starts with a capital.
    void put_finite(int slot, const std::string& word) {
        words[slot] = slot == 1 ? capitalize_first(word) : word;
    }
    void put_verb_at(int slot, const std::string& word) {
        words[slot] = word;
        categories[slot] = kVerb;
    }
    // Adds a verb word at the end; a full list is left as it is.
    void append_verb(const std::string& word) {
        if (count >= kMaxWords) return;
        put_verb_at(++count, word);
    }
};

// A form for person 1..7 of a conjugation row; empty for an index outside the table.
const std::string& by_person(const std::array<std::string, 8>& row, int person) {
    static const std::string none;
    return person >= 1 && person <= 7 ? row[person] : none;
}

const std::array<std::string, 8>& modal_row(const ContentTables& content, int modal_choice) {
    return content.modal_forms[modal_choice >= 1 && modal_choice <= 3 ? modal_choice : 1];
}

const std::string& eszett() {
    static const std::string kEszett = cp437("ß");
    return kEszett;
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
    if (w.ends_with(eszett()) && short_vowel_before_final_eszett(w))
        w.replace(w.size() - eszett().size(), eszett().size(), "ss");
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
            if (w.ends_with(eszett())) return with_vowel_ending(w, "est");
            return w + "st";
        case 5:
            if (w.ends_with("d") || w.ends_with("t")) return w + "et";
            return w + "t";
        default:
            return w;
    }
}

void build_active(const ContentTables& content, List active, int item, int tense,
                  int modal_choice) {
    if (tense == kPresent) return;
    const int f = active.finite_slot();
    if (f == 0) return;
    const int p = content.active_person[item];
    const auto& parts = content.principal_parts[item];

    if (tense == kImperfect) {
        active.put_finite(f, imperfect_for_person(parts[3], p));
        return;
    }

    const auto& aux = content.auxiliary_forms;
    std::string finite;
    std::string closing = parts[4];
    switch (tense) {
        case kFuture:
            finite = by_person(aux[kWerden][kNow], p), closing = parts[1];
            break;
        case kPresentPerfect:
            finite = by_person(aux[kHaben][kNow], p);
            break;
        case kPastPerfect:
            finite = by_person(aux[kHaben][kPast], p);
            break;
        case kFuturePerfect:
            finite = by_person(aux[kWerden][kNow], p);
            break;
        case kModal:
            finite = by_person(modal_row(content, modal_choice), p), closing = parts[1];
            break;
        default:
            return;
    }
    active.put_finite(f, finite);
    // A separable particle at the end gives way to the whole infinitive or participle.
    if (active.categories[active.count] == kVerb)
        active.put_verb_at(active.count, closing);
    else
        active.append_verb(closing);
    if (tense == kFuturePerfect) active.append_verb("haben");
}

void build_passive(const ContentTables& content, List passive, int item, int tense,
                   int modal_choice) {
    const int f = passive.finite_slot();
    if (f == 0) return;
    const int p = content.rodizav_person[item];
    const auto& aux = content.auxiliary_forms;
    switch (tense) {
        case kImperfect:
            passive.put_finite(f, by_person(aux[kWerden][kPast], p));
            break;
        case kFuture:
            passive.append_verb("werden");
            break;
        case kPresentPerfect:
            passive.put_finite(f, by_person(aux[kSein][kNow], p));
            passive.append_verb("worden");
            break;
        case kPastPerfect:
            passive.put_finite(f, by_person(aux[kSein][kPast], p));
            passive.append_verb("worden");
            break;
        case kFuturePerfect:
            passive.append_verb("worden");
            passive.append_verb("sein");
            break;
        case kModal:
            passive.put_finite(f, by_person(modal_row(content, modal_choice), p));
            passive.append_verb("werden");
            break;
        default:
            break;
    }
}

}  // namespace

void build_tense(const ContentTables& content, WordLists& words, int item, int tense,
                 int modal_choice) {
    build_active(content, {words.active_words, words.active_categories, words.active_word_count},
                 item, tense, modal_choice);
    build_passive(content,
                  {words.rodizav_words, words.rodizav_categories, words.rodizav_word_count}, item,
                  tense, modal_choice);
}

std::string capitalize_first(std::string word) {
    if (!word.empty() && word[0] >= 'a' && word[0] <= 'z')
        word[0] = static_cast<char>(word[0] - 'a' + 'A');
    return word;
}
