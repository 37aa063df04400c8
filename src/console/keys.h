// Keys as the program sees them: "" for no key, one CP437 character, or an
// extended key of two characters, NUL and the scan code.
#pragma once

#include <string>

namespace scan {
constexpr int kAltU = 22;
constexpr int kAltO = 24;
constexpr int kAltA = 30;
constexpr int kAltS = 31;
constexpr int kF1 = 59;
constexpr int kF2 = 60;
constexpr int kF3 = 61;
constexpr int kF4 = 62;
constexpr int kF5 = 63;
constexpr int kF6 = 64;
constexpr int kF7 = 65;
constexpr int kF8 = 66;
constexpr int kF9 = 67;
constexpr int kF10 = 68;
constexpr int kHome = 71;
constexpr int kUp = 72;
constexpr int kPgUp = 73;
constexpr int kLeft = 75;
constexpr int kRight = 77;
constexpr int kEnd = 79;
constexpr int kDown = 80;
constexpr int kPgDn = 81;
}  // namespace scan

constexpr char kEsc = 27;
constexpr char kEnter = 13;

// What a typed symbol becomes whose CP437 code is a control code ("←" is 27, "♪" 13,
// "○" 9): a printable key that matches no letter of an answer, never the control key.
constexpr char kControlGlyphKey = static_cast<char>(0xFE);

// Scan codes of Alt with the letters A..Z, as a PC keyboard reports them.
constexpr unsigned char kAltLetterScans[26] = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // A..M
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // N..Z
};

// Scan code of Alt with an ASCII letter of either case, or -1. Letters are mapped by
// arithmetic, never through the locale (a Turkish toupper('i') is not 'I').
inline int alt_letter_scan(char c) {
    if (c >= 'a' && c <= 'z') return kAltLetterScans[c - 'a'];
    if (c >= 'A' && c <= 'Z') return kAltLetterScans[c - 'A'];
    return -1;
}

inline std::string extended_key(int scan_code) {
    return std::string{'\0', static_cast<char>(scan_code)};
}

inline bool is_extended(const std::string& key) {
    return key.size() == 2 && key[0] == '\0';
}

// Scan code of an extended key, or -1 for any other key.
inline int scan_code(const std::string& key) {
    return is_extended(key) ? static_cast<unsigned char>(key[1]) : -1;
}

inline bool is_char(const std::string& key, char c) {
    return key.size() == 1 && key[0] == c;
}
