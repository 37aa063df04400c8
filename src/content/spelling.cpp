#include "content/spelling.h"

#include <vector>

#include "base/cp437.h"

namespace {

using namespace cp437_letter;

// A letter of a word: ASCII, the accented Latin letters of CP437 and ß.
bool is_letter(char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= 0x80 && b <= 0x9A) ||
           (b >= 0xA0 && b <= 0xA5) || c == kSharpS;
}

char lowered(char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
    if (c == kCapA) return kSmallA;
    if (c == kCapO) return kSmallO;
    if (c == kCapU) return kSmallU;
    return c;
}

std::string lowered(std::string_view word) {
    std::string out(word);
    for (char& c : out) c = lowered(c);
    return out;
}

bool is_vowel(char c) {
    c = lowered(c);
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == kSmallA ||
           c == kSmallO || c == kSmallU;
}

// Two letters that sound as one long vowel: the diphthongs, "ie" and the doubled vowels.
bool is_long_pair(char first, char second) {
    static const std::vector<std::string> pairs = [] {
        std::vector<std::string> list;
        for (const char* pair : {"ie", "ei", "ai", "au", "äu", "eu", "aa", "ee", "oo"})
            list.push_back(cp437(pair));
        return list;
    }();
    const char both[] = {lowered(first), lowered(second)};
    for (const std::string& pair : pairs)
        if (pair == std::string_view(both, 2)) return true;
    return false;
}

// A stem whose vowel before ß is long, though it is a single vowel.
struct LongStem {
    const char* letters;  // UTF-8, small letters, ending in ß
    bool capital_only;    // only a noun at the start of a word: the verb form is short
};

// The stems are matched at the end of the letters up to the ß, so a compound or a prefix
// before them keeps them long ("Fußball", "Urgroßvater", "besaß", "regelmäßig"). A stem
// that starts with a vowel must start the word: "aß" is long, "naß", "daß", "Haß" are
// short. "Floß" and "Schoß" are long nouns beside the short verb forms "floß" (fließen)
// and "schoß" (schießen). Diphthongs need no row: "Fleiß", "weiß", "ließ" keep their ß.
constexpr LongStem kLongStems[] = {
    {"aß", false},    {"saß", false},    {"fraß", false}, {"fräß", false}, {"maß", false},
    {"mäß", false},   {"vergaß", false}, {"spaß", false}, {"späß", false}, {"fuß", false},
    {"füß", false},   {"groß", false},   {"größ", false}, {"süß", false},  {"gruß", false},
    {"grüß", false},  {"bloß", false},   {"stoß", false}, {"stöß", false}, {"kloß", false},
    {"klöß", false},  {"buß", false},    {"büß", false},  {"ruß", false},  {"gefäß", false},
    {"gesäß", false}, {"sträß", false},  {"floß", true},  {"schoß", true},
};

// Words that start with a long stem's letters but have a short vowel before ß.
constexpr const char* kShortDespiteStem[] = {"rußland"};

struct Stem {
    std::string letters;  // CP437
    bool capital_only;
};

const std::vector<Stem>& long_stems() {
    static const std::vector<Stem> stems = [] {
        std::vector<Stem> list;
        for (const LongStem& s : kLongStems) list.push_back({cp437(s.letters), s.capital_only});
        return list;
    }();
    return stems;
}

bool starts_short_despite_stem(const std::string& small_word) {
    static const std::vector<std::string> words = [] {
        std::vector<std::string> list;
        for (const char* w : kShortDespiteStem) list.push_back(cp437(w));
        return list;
    }();
    for (const std::string& w : words)
        if (small_word.starts_with(w)) return true;
    return false;
}

// Whether the ß at `at` in `word` follows a long vowel in the traditional spelling.
bool eszett_after_long_vowel(std::string_view word, size_t at) {
    const bool vowel_follows = at + 1 < word.size() && is_vowel(word[at + 1]);
    if (vowel_follows || at == 0 || !is_vowel(word[at - 1])) return true;
    if (at >= 2 && is_long_pair(word[at - 2], word[at - 1])) return true;
    const std::string small = lowered(word.substr(0, at + 1));
    if (starts_short_despite_stem(lowered(word))) return false;
    for (const Stem& stem : long_stems()) {
        if (!small.ends_with(stem.letters)) continue;
        const size_t start = small.size() - stem.letters.size();
        if (stem.capital_only && (start != 0 || lowered(word[0]) == word[0])) continue;
        if (is_vowel(stem.letters[0]) && start != 0) continue;
        return true;
    }
    return false;
}

std::string word_in_current_spelling(std::string_view word) {
    std::string out;
    for (size_t i = 0; i < word.size(); ++i) {
        if (word[i] == kSharpS && !eszett_after_long_vowel(word, i))
            out += "ss";
        else
            out += word[i];
    }
    return out;
}

std::string word_in_traditional_spelling(std::string_view word) {
    std::string out;
    for (size_t i = 0; i < word.size(); ++i) {
        const bool double_s = word[i] == 's' && i + 1 < word.size() && word[i + 1] == 's';
        const bool after_vowel = i > 0 && is_vowel(word[i - 1]);
        const bool vowel_after = i + 2 < word.size() && is_vowel(word[i + 2]);
        if (double_s && after_vowel && !vowel_after) {
            out += kSharpS;
            ++i;
        } else {
            out += word[i];
        }
    }
    return out;
}

// Calls `each(word)` for every run of letters of `text` and `between(run)` for the runs
// of other characters, in order.
template <typename Word, typename Between>
void for_words(std::string_view text, Word each, Between between) {
    size_t i = 0;
    while (i < text.size()) {
        size_t end = i;
        const bool letters = is_letter(text[i]);
        while (end < text.size() && is_letter(text[end]) == letters) ++end;
        if (letters)
            each(text.substr(i, end - i));
        else
            between(text.substr(i, end - i));
        i = end;
    }
}

std::string converted(std::string_view text, std::string (*convert_word)(std::string_view)) {
    std::string out;
    out.reserve(text.size() + 4);
    for_words(
        text, [&](std::string_view word) { out += convert_word(word); },
        [&](std::string_view other) { out += other; });
    return out;
}

std::optional<std::string> first_changed_word(std::string_view text,
                                              std::string (*convert_word)(std::string_view)) {
    std::optional<std::string> found;
    for_words(
        text,
        [&](std::string_view word) {
            if (!found && convert_word(word) != word) found = std::string(word);
        },
        [](std::string_view) {});
    return found;
}

}  // namespace

std::string current_spelling(std::string_view text) {
    return converted(text, word_in_current_spelling);
}

std::string traditional_spelling(std::string_view text) {
    return converted(text, word_in_traditional_spelling);
}

std::optional<std::string> first_traditional_only_word(std::string_view text) {
    return first_changed_word(text, word_in_current_spelling);
}

std::optional<std::string> first_current_only_word(std::string_view text) {
    return first_changed_word(text, word_in_traditional_spelling);
}
