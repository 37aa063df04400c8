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

// Where a long stem may stand in a word.
enum class StemPlace {
    anywhere,    // after any letters: a compound or a prefix keeps it long ("Fußball", "besaß")
    word_start,  // only at the start: "aß" is long, "naß", "daß", "Haß" are short
    noun,        // only a capital at the start: the verb form beside the noun is short
};

// A stem whose vowel before ß is long, though it is a single vowel.
struct LongStem {
    const char* letters;  // UTF-8, small letters, ending in ß
    StemPlace place;
};

// Matched at the end of the letters up to the ß. "Ruß" is long, "Verdruß" short; "Floß"
// and "Schoß" are long nouns beside the short "floß" (fließen) and "schoß" (schießen).
// Diphthongs need no row: "Fleiß", "weiß", "ließ" keep their ß by the pair before it.
constexpr LongStem kLongStems[] = {
    {"aß", StemPlace::word_start},   {"saß", StemPlace::anywhere},   {"fraß", StemPlace::anywhere},
    {"fräß", StemPlace::anywhere},   {"maß", StemPlace::anywhere},   {"mäß", StemPlace::anywhere},
    {"vergaß", StemPlace::anywhere}, {"spaß", StemPlace::anywhere},  {"späß", StemPlace::anywhere},
    {"fuß", StemPlace::anywhere},    {"füß", StemPlace::anywhere},   {"groß", StemPlace::anywhere},
    {"größ", StemPlace::anywhere},   {"süß", StemPlace::anywhere},   {"gruß", StemPlace::anywhere},
    {"grüß", StemPlace::anywhere},   {"bloß", StemPlace::anywhere},  {"stoß", StemPlace::anywhere},
    {"stöß", StemPlace::anywhere},   {"kloß", StemPlace::anywhere},  {"klöß", StemPlace::anywhere},
    {"buß", StemPlace::anywhere},    {"büß", StemPlace::anywhere},   {"ruß", StemPlace::word_start},
    {"gefäß", StemPlace::anywhere},  {"gesäß", StemPlace::anywhere}, {"sträß", StemPlace::anywhere},
    {"floß", StemPlace::noun},       {"schoß", StemPlace::noun},
};

// Words that start with a long stem's letters but have a short vowel before ß.
constexpr const char* kShortDespiteStem[] = {"rußland"};

struct Stem {
    std::string letters;  // CP437
    StemPlace place;
};

const std::vector<Stem>& long_stems() {
    static const std::vector<Stem> stems = [] {
        std::vector<Stem> list;
        for (const LongStem& s : kLongStems) list.push_back({cp437(s.letters), s.place});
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

// Whether the ß at `at` in `word` (traditional spelling) stays ß in the current one: it
// does unless a short vowel stands before it and no vowel after it.
bool eszett_stays(std::string_view word, size_t at) {
    const bool vowel_follows = at + 1 < word.size() && is_vowel(word[at + 1]);
    if (vowel_follows || at == 0 || !is_vowel(word[at - 1])) return true;
    if (at >= 2 && is_long_pair(word[at - 2], word[at - 1])) return true;
    const std::string small = lowered(word.substr(0, at + 1));
    if (starts_short_despite_stem(lowered(word))) return false;
    for (const Stem& stem : long_stems()) {
        if (!small.ends_with(stem.letters)) continue;
        const bool at_start = small.size() == stem.letters.size();
        const bool capital = lowered(word[0]) != word[0];
        switch (stem.place) {
            case StemPlace::anywhere:
                return true;
            case StemPlace::word_start:
                if (at_start) return true;
                break;
            case StemPlace::noun:
                if (at_start && capital) return true;
                break;
        }
    }
    return false;
}

std::string word_in_current_spelling(std::string_view word) {
    std::string out;
    for (size_t i = 0; i < word.size(); ++i) {
        if (word[i] == kSharpS && !eszett_stays(word, i))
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
