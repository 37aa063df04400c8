// The built-in content's tables, baked at build time from the exercise text.
#pragma once

#include "content/content.h"

// Fills every table with the built-in content, as reading the exercise text would.
void fill_baked_content(ContentTables& content);
