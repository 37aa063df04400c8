// The two German spellings a text may be written in, and the conversion between them.
// They differ only in ß after a short vowel: "muß", "daß", "schloß" in the traditional
// spelling, "muss", "dass", "schloss" in the current one (the rules of 1996 and 2006);
// ß after a long vowel or a diphthong ("aß", "ließ", "weiß", "Straße") is the same in
// both. Every text here is CP437; blanks, digits and punctuation pass through as they are.
#pragma once

#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "base/enum_table.h"

enum class Spelling {
    traditional,  // ß at the end of a word or syllable: "muß", "ißt", "läßt"
    current,      // ss after a short vowel: "muss", "isst", "lässt"
};

constexpr int kSpellingCount = 2;

// The text in the current spelling: a ß after a short vowel, before a consonant or at the
// end of a word, becomes "ss". A ß before a vowel ("Straße", "aßen"), after a diphthong
// or a doubled vowel ("ließ", "weiß") or at the end of one of a table of long-vowel stems
// ("aß", "groß", "Fuß", "Spaß", "gemäß") stays; any other single vowel counts as short.
std::string current_spelling(std::string_view text);

// The text in the traditional spelling: "ss" after a vowel becomes ß at the end of a word
// or before a consonant ("muss", "musste", "Schlossherr"); between vowels it stays
// ("Wasser", "müssen").
std::string traditional_spelling(std::string_view text);

// The first word of `text` that only the traditional spelling writes so (one that
// current_spelling changes, "daß"), or nothing.
std::optional<std::string> first_traditional_only_word(std::string_view text);

// The first word of `text` that only the current spelling writes so (one that
// traditional_spelling changes, "dass"), or nothing.
std::optional<std::string> first_current_only_word(std::string_view text);

// What a spelling is called, and how a text is brought into it.
struct SpellingInfo {
    Spelling spelling;                         // the spelling of the row, in the enum's order
    std::string_view name;                     // "traditional spelling"
    std::string (*convert)(std::string_view);  // a text of either spelling into this one
};

inline constexpr SpellingInfo kSpellingInfo[] = {
    {Spelling::traditional, "traditional spelling", traditional_spelling},
    {Spelling::current, "current spelling", current_spelling},
};

static_assert(std::size(kSpellingInfo) == kSpellingCount, "every spelling has its row");
static_assert(rows_in_enum_order(kSpellingInfo, &SpellingInfo::spelling),
              "kSpellingInfo lists the spellings in their order");

constexpr const SpellingInfo& spelling_info(Spelling spelling) {
    return kSpellingInfo[static_cast<size_t>(spelling)];
}

// `text` written in `spelling`.
inline std::string spelled(std::string_view text, Spelling spelling) {
    return spelling_info(spelling).convert(text);
}
