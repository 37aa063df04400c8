// Where the menu bar's pop-ups put an item's glossary and principal parts, and the lengths
// those entries keep so that each is shown whole inside its box: the dictionary and the
// verb-forms box are laid out by these, the content checker checks items against them.
#pragma once

constexpr int kPopupLastColumn = 80;  // a box's right border stands at most at the last column
constexpr int kPopupMargin = 2;       // blanks at least between an entry and the right border

// The dictionary (F2): one pair "German - English" a row, from kDictionaryTextColumn, in a
// box from kDictionaryBoxColumn as wide as its longest pair needs.
constexpr int kDictionaryBoxColumn = 11;   // the box's left border, under "f2 Dictionary"
constexpr int kDictionaryTextColumn = 14;  // a pair's first character
constexpr int kDictionaryPairGap = 3;      // " - " between the German entry and its gloss
// A German entry and its English gloss together, in characters.
constexpr int kMaxGlossaryPair =
    kPopupLastColumn - 1 - kPopupMargin - kDictionaryTextColumn + 1 - kDictionaryPairGap;

// The verb forms (F4): each principal part under its label, from kVerbFormsPartColumn, in
// a box from kVerbFormsBoxColumn at least kVerbFormsMinWidth wide and as wide as its
// longest part needs.
constexpr int kVerbFormsBoxColumn = 28;    // the box's left border, under "f4 Show Verb forms"
constexpr int kVerbFormsLabelColumn = 29;  // " Infinitive:" and the other labels
constexpr int kVerbFormsPartColumn = 32;   // a principal part's first character
constexpr int kVerbFormsMinWidth = 22;     // wide enough for the longest label
// A principal part ("auseinandergenommen", "holte ab"), in characters.
constexpr int kMaxPrincipalPart = kPopupLastColumn - 1 - kPopupMargin - kVerbFormsPartColumn + 1;

static_assert(kMaxGlossaryPair == 61 && kMaxPrincipalPart == 46);
