// Where the question screen puts a sentence, and the limits an item keeps so that every
// tense of it fits there: the question screen draws by these, the content checker checks
// items against them.
#pragma once

constexpr int kSentenceCentre = 42;      // a sentence row is centred on this column
constexpr int kSentenceFirstColumn = 5;  // and must stay within the panel's columns
constexpr int kSentenceLastColumn = 76;  //   5 to 76
constexpr int kLongPassive = 60;         // a longer passive (without its mark) fits only
                                         //   the Present and the Imperfect
constexpr int kMaxGlossaryPairs = 6;     // pairs an item's glossary, and the dictionary, hold

// The first column of a row `width` characters wide (the words, the blanks between them
// and the end mark), centred on the row; a half rounds to its even neighbour (2.5 to 2,
// 3.5 to 4).
constexpr int sentence_start_column(int width) {
    int half = width / 2;
    if (width % 2 == 1 && half % 2 == 1) ++half;
    return kSentenceCentre - half;
}

static_assert(sentence_start_column(5) == 40 && sentence_start_column(7) == 38);
