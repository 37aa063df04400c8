/*
 * Converts text between CP437, one byte per character, and UTF-8, by way of Unicode code points.
 * Two glyph tables give the code point of a byte; the way back tries an index built from the upper
 * table at compile time, then searches both. decode_utf8 is the common reader: is_utf8, cp437 and
 * shown_text step through a text with it and end because each call moves the index by at least one
 * byte, even on bad input.
 */
#include "base/cp437.h"

#include <array>

namespace {

// Glyphs of bytes 0-31 and 127..255 in the IBM PC character set.
constexpr std::array<char32_t, 32> kLow = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};

// Entry n belongs to byte 127 + n; the lookups in both directions count on that offset.
constexpr std::array<char32_t, 129> kHigh = {
    U'\u2302',  // 127
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0'};

}  // namespace

// The caller must make sure that i is inside the text. A byte that fails as a continuation is not
// consumed but read next as a lead: C3 41 gives U+FFFD, then A.
char32_t decode_utf8(std::string_view text, size_t& i) {
    unsigned char lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) return lead;
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0) return U'\uFFFD';
    // The mask keeps the lead's payload: 5, 4 or 3 bits for 1, 2 or 3 further bytes. C3 BC starts
    // with 3, and (3 << 6) | 3C gives U+00FC.
    char32_t cp = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return U'\uFFFD';
        cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    return cp;
}

bool is_utf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        // The length i - start is what betrays an overlong form: C1 81 decodes to 41, which needs
        // only one byte.
        size_t start = i;
        char32_t cp = decode_utf8(text, i);
        // U+FFFD stands for itself only where it was written as its three bytes.
        if (cp == U'\uFFFD' && text.substr(start, i - start) != "\xEF\xBF\xBD") return false;
        // Overlong forms and surrogates are not UTF-8 either.
        if ((i - start == 2 && cp < 0x80) || (i - start == 3 && cp < 0x800) ||
            (i - start == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
    }
    return true;
}

char32_t cp437_to_unicode(unsigned char byte) {
    if (byte < 32) return kLow[byte];
    if (byte < 127) return byte;
    return kHigh[byte - 127];
}

namespace {

// The byte of each code point below 256 that has one (0: none), so that umlauts and ß
// are found without a search.
constexpr std::array<unsigned char, 256> kLatin1 = [] {
    // Zero can mean "none" because the bytes stored here start at 127. § and ¶ are below 256 too
    // but stand in kLow, so they stay 0 here and unicode_to_cp437 finds them in its last loop, as
    // 21 and 20.
    std::array<unsigned char, 256> bytes{};
    for (int b = 255; b >= 127; --b)
        if (kHigh[static_cast<size_t>(b - 127)] < 256)
            bytes[kHigh[static_cast<size_t>(b - 127)]] = static_cast<unsigned char>(b);
    return bytes;
}();

}  // namespace

int unicode_to_cp437(char32_t code_point) {
    if (code_point >= 32 && code_point < 127) return static_cast<int>(code_point);
    if (code_point < 256 && kLatin1[code_point] != 0) return kLatin1[code_point];
    for (int b = 127; b < 256; ++b)
        if (kHigh[b - 127] == code_point) return b;
    // Byte 0 is left out: its glyph is the space, already returned as 32. A control code such as
    // U+000A is in neither table and ends as -1.
    for (int b = 1; b < 32; ++b)
        if (kLow[b] == code_point) return b;
    return -1;
}

std::string cp437(std::string_view utf8_text) {
    std::string out;
    // Enough for the whole result, since every character takes at least one byte of UTF-8 and
    // gives exactly one of CP437.
    out.reserve(utf8_text.size());
    const auto plain = [](char c) { return c >= 32 && c < 127; };
    for (size_t i = 0; i < utf8_text.size();) {
        // Plain ASCII, nearly all of any text, is the same bytes in both: copied by runs.
        size_t run = i;
        while (run < utf8_text.size() && plain(utf8_text[run])) ++run;
        out.append(utf8_text.data() + i, run - i);
        i = run;
        // Text ending in a plain run must stop here, as decode_utf8 needs a byte to read.
        if (i == utf8_text.size()) break;
        int b = unicode_to_cp437(decode_utf8(utf8_text, i));
        out.push_back(static_cast<char>(b < 0 ? '?' : b));
    }
    return out;
}

// High bits go first, six to each continuation byte: U+20A7 becomes E2 82 A7.
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Control bytes come out as glyphs, so byte 10 gives U+25D9 and not a line break.
std::string utf8(std::string_view cp437_text) {
    std::string out;
    for (char c : cp437_text) append_utf8(out, cp437_to_unicode(static_cast<unsigned char>(c)));
    return out;
}

std::string code_name(char32_t code_point) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out = "U+";
    // Four digits up to U+FFFF and six above, with leading zeros: 1F600 gives U+01F600.
    for (int shift = code_point > 0xFFFF ? 20 : 12; shift >= 0; shift -= 4)
        out += kDigits[(code_point >> shift) & 15];
    return out;
}

bool is_invisible(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF;
}

// Line breaks and tabs count as invisible too, so the result stays on one line.
std::string shown_text(std::string_view utf8_text) {
    std::string out;
    for (size_t i = 0; i < utf8_text.size();) {
        const char32_t c = decode_utf8(utf8_text, i);
        if (is_invisible(c))
            out += code_name(c);
        else
            append_utf8(out, c);
    }
    return out;
}
