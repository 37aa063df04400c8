// Answer entry: letters typed into the blanks, the shown answer, and the end of an
// item with its praise and the score counters.
#pragma once

#include <string>

#include "session/program.h"

// Fills the blanks of the sentence of `voice` letter by letter, `first_key` being the key
// already read. Returns true when the entry ended with Esc.
bool enter_answer(Program& p, char first_key, Voice voice);

// Writes every letter of every blank of the sentence of `voice`.
void show_answer(Program& p, Voice voice);

// Praise line, praise flag for a perfect item, pauses, perfect_items.
void finish_item(Program& p);

// Whether typed character `key` is right for the expected letter `expected` (CP437),
// with the plain letters standing in for umlauts and ß.
bool is_right_key(char key, char expected);
