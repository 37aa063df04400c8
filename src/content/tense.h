// The seven tenses the drill practises.
#pragma once

#include <array>

// In the order of the tense list; the number of each is its place in the settings' tense
// flags and in the content's table of tense names.
enum class Tense {
    present = 1,
    imperfect,
    future,
    present_perfect,
    past_perfect,
    future_perfect,
    modal,  // a modal verb (sollen, können, müssen) with the infinitive
};

constexpr int kTenseCount = 7;

constexpr std::array<Tense, kTenseCount> kTenses = {
    Tense::present,      Tense::imperfect,      Tense::future, Tense::present_perfect,
    Tense::past_perfect, Tense::future_perfect, Tense::modal,
};

// The tense's number, 1 to kTenseCount.
constexpr int tense_number(Tense tense) {
    return static_cast<int>(tense);
}

// The tense of number `number`, 1 to kTenseCount.
constexpr Tense tense_of(int number) {
    return static_cast<Tense>(number);
}

// The tense `step` places after `tense` in the list (before it for a negative step),
// counted round from the last to the first.
constexpr Tense tense_after(Tense tense, int step) {
    const int place = (tense_number(tense) - 1 + step) % kTenseCount;
    return tense_of((place + kTenseCount) % kTenseCount + 1);
}

// The Present and the Imperfect add no verb at the end of the passive sentence.
constexpr bool is_simple_tense(Tense tense) {
    return tense == Tense::present || tense == Tense::imperfect;
}

static_assert(tense_number(kTenses.back()) == kTenseCount);
static_assert(tense_after(Tense::modal, 1) == Tense::present);
static_assert(tense_after(Tense::present, -1) == Tense::modal);
