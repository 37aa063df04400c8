// The seven tenses the drill practises.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "base/enum_table.h"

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

// What a tense is called wherever the program names it.
struct TenseInfo {
    Tense tense;            // the tense of the row, so that a row out of place stops the build
    std::string_view name;  // its name in the checker's messages ("Present Perfect")
    std::string_view list_label;  // its row in the tense list ("Modals")
    std::string_view short_name;  // over the verb on the question screen, and in the list of
                                  //   an item's forms ("Pres. Perf."); the content's tense names
};

// One row per tense, in the order of Tense.
inline constexpr TenseInfo kTenseInfo[] = {
    {Tense::present, "Present", "Present", "Present"},
    {Tense::imperfect, "Imperfect", "Imperfect", "Imperfect"},
    {Tense::future, "Future", "Future", "Future"},
    {Tense::present_perfect, "Present Perfect", "Present Perfect", "Pres. Perf."},
    {Tense::past_perfect, "Past Perfect", "Past Perfect", "Past. Perf."},
    {Tense::future_perfect, "Future Perfect", "Future Perfect", "Future Perf."},
    {Tense::modal, "Modal", "Modals", "Modal Aux."},
};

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

// The names of `tense`.
constexpr const TenseInfo& tense_info(Tense tense) {
    return kTenseInfo[static_cast<size_t>(tense_number(tense) - 1)];
}

// The tense `step` places after `tense` in the list (before it for a negative step),
// counted round from the last to the first.
constexpr Tense tense_after(Tense tense, int step) {
    return enum_after(tense, step, kTenseCount, tense_number(Tense::present));
}

// The Present and the Imperfect add no verb at the end of the passive sentence.
constexpr bool is_simple_tense(Tense tense) {
    return tense == Tense::present || tense == Tense::imperfect;
}

static_assert(tense_number(kTenses.back()) == kTenseCount);
static_assert(tense_after(Tense::modal, 1) == Tense::present);
static_assert(tense_after(Tense::present, -1) == Tense::modal);

// kTenses lists every tense in its order.
constexpr bool tenses_in_order() {
    for (int i = 0; i < kTenseCount; ++i)
        if (tense_number(kTenses[static_cast<size_t>(i)]) != i + 1) return false;
    return true;
}
static_assert(std::size(kTenseInfo) == kTenseCount, "every tense has its row in kTenseInfo");
static_assert(rows_in_enum_order(kTenseInfo, &TenseInfo::tense, tense_number(Tense::present)),
              "kTenseInfo lists the tenses in their order");
static_assert(tenses_in_order(), "kTenses lists the tenses in their order");
