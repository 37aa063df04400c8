// Reading the exercise text: lines of comma-separated fields, and the tables they fill.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/content.h"

// One line of content: its fields with the surrounding blanks removed, still UTF-8.
struct ContentLine {
    int line_number;  // in the text, counting from 1, for messages
    std::vector<std::string> fields;
};

// The content lines of a text in order; blank lines and "#" notes are left out.
std::vector<ContentLine> content_lines(std::string_view text);

// Fills the tables from a UTF-8 content text, converting every text to CP437.
// Trusts the text: missing fields read as empty, a malformed number as 0.
ContentTables parse_content(std::string_view text);
