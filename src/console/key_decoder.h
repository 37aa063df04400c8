// Bytes from the terminal become the program's keys, in one place for every terminal:
// xterm and its kin, GNU screen, tmux, the Linux console, rxvt. Pure (no terminal, no
// locale), so the tests feed it byte strings in-process.
//
// What it decides:
// - Escape sequences (CSI "ESC [", SS3 "ESC O", the Linux console's "ESC [ [") become
//   function, cursor and paging keys; with a modifier (Shift, Ctrl) they mean nothing.
// - An Esc that arrives together with a following key is one key, Alt with that key:
//   Alt+letter has its scan code, Alt+1..Alt+9 and Alt+0 are F1..F9 and F10 (for
//   terminals that keep F1 or F10 for themselves), any other Alt chord means nothing.
//   A lone Esc is Esc once nothing more came within the Esc delay.
// - A byte that is no UTF-8 (a terminal that sets the eighth bit for Meta) is Alt with
//   the byte's lower seven bits.
// - A control byte is a control key; a typed character whose CP437 code is a control
//   code ("←", "♪") is a printable key that matches no letter.
// - A letter followed by a combining diaeresis (what some dead keys send) is its umlaut.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

// A sequence the terminal's own description names, and the key it stands for.
struct KeySequence {
    std::string bytes;  // what the terminal sends, starting with Esc
    std::string key;    // the key in the program's form
};

struct KeyDecoder {
    bool utf8 = true;  // the terminal sends UTF-8; else one byte per character (ISO 8859-1)
    std::vector<KeySequence> terminal_keys;  // tried before the built-in sequences
    std::string pending;                     // bytes of a key that is not complete yet
    std::deque<std::string> keys;            // keys decoded and not yet taken
    unsigned long presses = 0;  // key presses decoded, with or without a form in the program
};

// Decodes the bytes that arrived; a key still missing bytes waits in `pending`.
void feed_bytes(KeyDecoder& decoder, std::string_view bytes);

// Nothing more arrived within the Esc delay: the pending bytes are decoded as they stand
// (a lone Esc is the Esc key, "Esc O" is Alt+O).
void end_of_input(KeyDecoder& decoder);

// True while the bytes of an unfinished key wait for the rest.
inline bool key_incomplete(const KeyDecoder& decoder) {
    return !decoder.pending.empty();
}
