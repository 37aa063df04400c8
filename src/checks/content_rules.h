// The rules every exercise item must follow, checked on the source text. The loader
// trusts the content; this check is what earns that trust: the tests and `proofread
// --check` run it on the built-in items, and the command line on a teacher's file before
// the drill sees it. It builds every tense with the grammar engine, so it stands above
// both content and grammar.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Parses a UTF-8 content text and returns one readable message per broken rule,
// in the order of the text; an empty list means the content is sound.
std::vector<std::string> check_content(std::string_view text);

// A broken rule of an item in a file of items.
struct ContentFault {
    int line;  // line of the file (from 1) it was found on; 0 for the file as a whole
    int item;  // item number (from 1); 0 for the file as a whole
    std::string message;
};

// Checks a UTF-8 text of item blocks only (a teacher's file) with every rule that holds
// for any item; the rules that pin the built-in list one item at a time do not apply.
// Returns the faults in the order of the text; none means the drill can use it.
std::vector<ContentFault> check_items(std::string_view text);
