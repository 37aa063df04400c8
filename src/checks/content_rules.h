// The rules every built-in exercise item must follow, checked on the source text.
// The loader trusts the content; this check is what earns that trust (the tests and
// `proofread --check` run it). It builds every tense with the grammar engine, so it
// stands above both content and grammar, and the program itself does not use it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Parses a UTF-8 content text and returns one readable message per broken rule,
// in the order of the text; an empty list means the content is sound.
std::vector<std::string> check_content(std::string_view text);
