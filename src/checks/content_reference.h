// Fixed facts the exercise content must agree with, in UTF-8: the infinitive of every
// item, the principal parts of each verb, the short tables and the items given in full.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "content/content.h"

// Infinitive of item 1..96 (index 0 unused).
extern const std::array<std::string_view, kItemCount + 1> kItemInfinitives;

struct VerbParts {
    std::string_view infinitive;
    std::string_view present;     // 3rd person singular, "holt ab" for a separable verb
    std::string_view imperfect;   // 1st and 3rd person singular, "holte ab"
    std::string_view participle;  // one word
};

// Principal parts of every verb of the items; a verb with two accepted sets
// ("schaffen": schaffte/schuf) is listed twice.
std::span<const VerbParts> known_verb_parts();

using SourceLine = std::vector<std::string_view>;  // the fields of one content line

// The 11 lines of short tables, field by field.
const std::array<SourceLine, 11>& short_table_lines();

// The modal verbs of the Modal tense, by the number a question draws (index 0 unused).
constexpr std::array<std::string_view, 4> kModalNames = {"", "sollen", "können", "müssen"};

struct GivenItem {
    int item;
    std::array<SourceLine, 5> lines;
};

// The items given in full: every field of them is fixed.
std::span<const GivenItem> given_items();
