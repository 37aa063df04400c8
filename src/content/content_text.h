// Reading the exercise text: lines of comma-separated fields, and the tables they fill.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/content.h"

// One line of content: its fields with the surrounding blanks removed, still UTF-8, as
// views into the text the line was read from (which must outlive it).
constexpr size_t kMaxFieldsKept = 32;  // fields kept of a line; no line of the format has more

struct ContentLine {
    int line_number;                       // in the text, counting from 1, for messages
    std::vector<std::string_view> fields;  // the first kMaxFieldsKept fields
    size_t field_count;                    // fields the line has
};

// The content lines of a text in order; blank lines and "#" notes are left out.
std::vector<ContentLine> content_lines(std::string_view text);

// Fills the tables from a UTF-8 content text, converting every text to CP437.
// Trusts the text: missing fields read as empty, a malformed number as 0.
ContentTables parse_content(std::string_view text);

// Fills the item tables from `lines`, five per item from index `first`, with room for at
// least `at_least` items; a missing field, or a missing item, reads as empty.
void parse_items(const std::vector<ContentLine>& lines, size_t first, ContentTables& c,
                 size_t at_least = 0);

// The built-in short tables with the items of a text that holds item blocks only (a
// teacher's file, after its check), converted to CP437.
ContentTables parse_items_text(std::string_view items_text);
