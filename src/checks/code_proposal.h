// Codes proposed for an item a teacher has not coded yet: the checker reads the roles off
// the two sentences the way a teacher would.
#pragma once

#include <optional>
#include <string>

#include "content/content.h"

// The codes line ("11233, 332112, 3, 3") the item's sentences, principal parts and
// glossary suggest, whatever codes the item holds; nothing when the verb forms cannot be
// found. From the verb forms the engine builds (2), the von phrase (1 in the passive), and
// the words the two sentences share (1 and 3 across the voices).
std::optional<std::string> proposed_codes(const ContentTables& content, int item);
