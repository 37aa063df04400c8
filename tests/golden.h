// Golden screens: a page compared cell for cell with a file in tests/golden/ that holds
// the screen's text (UTF-8, 25 rows) and a colour map (a character per cell for the
// foreground, then one for the background). SATZ_UPDATE_GOLDEN=1 writes the files from
// the pages instead; a changed file is reviewed like code.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/backend.h"

// The golden file's text for a page.
std::string golden_text(const Page& page);

// Success when `page` matches tests/golden/<name>.txt; otherwise a row-by-row diff of
// the text and colours that differ, with a mark under each differing column.
::testing::AssertionResult matches_golden(const Page& page, const std::string& name);
