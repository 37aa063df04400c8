// Code page 437: the one-byte character set of every text inside the program.
// UTF-8 is converted only at the edges (source literals, content, the terminal).
#pragma once

#include <string>
#include <string_view>

// The CP437 codes of the German letters beyond ASCII.
namespace cp437_letter {
constexpr char kSmallA = static_cast<char>(0x84);  // ä
constexpr char kSmallO = static_cast<char>(0x94);  // ö
constexpr char kSmallU = static_cast<char>(0x81);  // ü
constexpr char kSharpS = static_cast<char>(0xE1);  // ß
constexpr char kCapA = static_cast<char>(0x8E);    // Ä
constexpr char kCapO = static_cast<char>(0x99);    // Ö
constexpr char kCapU = static_cast<char>(0x9A);    // Ü
constexpr std::string_view kSharpSText = "\xE1";   // ß as a text, to search and replace with
}  // namespace cp437_letter

// Unicode code point of a CP437 byte. Control bytes map to their classic glyphs
// (so a stray control character is drawn harmlessly); byte 0 maps to a blank.
char32_t cp437_to_unicode(unsigned char byte);

// CP437 byte of a code point, or -1 when CP437 has no such character.
int unicode_to_cp437(char32_t code_point);

// Converts UTF-8 text to CP437; characters without a CP437 form become '?'.
std::string cp437(std::string_view utf8);

// Converts CP437 text to UTF-8.
std::string utf8(std::string_view cp437_text);

// Decodes the UTF-8 sequence at text[i] and moves i past it; an invalid sequence gives
// U+FFFD.
char32_t decode_utf8(std::string_view text, size_t& i);

// True when the text is well-formed UTF-8.
bool is_utf8(std::string_view text);

// Appends the UTF-8 encoding of a code point.
void append_utf8(std::string& out, char32_t code_point);

// "U+009B": how a message names a character.
std::string code_name(char32_t code_point);

// A character that could change what a terminal does, or shows nothing: a control (C0,
// DEL, C1), a bidirectional override or mark, a zero-width character.
bool is_invisible(char32_t code_point);

// UTF-8 text (a file name, say) fit to be shown in a message: every invisible character
// named by its code ("xU+001B]0;TITLEU+0007"), a byte that is no UTF-8 as U+FFFD.
std::string shown_text(std::string_view utf8_text);
