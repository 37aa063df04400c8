// An item in all nine forms the drill can show it in (seven tenses, the modal one with
// each of its three verbs), active above passive, exactly as the grammar engine builds
// them, in UTF-8: for reading each form before a learner sees it.
#pragma once

#include <string>

#include "content/content.h"

// Item `item` of `content` under a heading with its number and infinitive. Takes
// the end marks off the item's stored sentences, as the question screen does.
std::string item_forms(ContentTables& content, int item);
