// The present tense of a verb from its principal parts: the forms an item's active
// sentence may have for each person.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "content/spelling.h"

// The present-tense forms of the finite verb (without a separable particle) for person
// 1..7, CP437, from `parts` [1] infinitive and [2] third person singular ("hält",
// "holt ab"). More than one where German allows both ("ich sammle", "ich sammele"); none
// for a person out of range or parts too short to tell.
std::vector<std::string> present_forms(const std::array<std::string, 5>& parts, int person);

// The same forms written in `spelling` ("eßt" or "esst").
std::vector<std::string> present_forms(const std::array<std::string, 5>& parts, int person,
                                       Spelling spelling);
