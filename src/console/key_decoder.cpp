#include "console/key_decoder.h"

#include <optional>

#include "base/cp437.h"
#include "console/keys.h"

namespace {

constexpr unsigned char kEscByte = 27;
constexpr char32_t kCombiningDiaeresis = 0x0308;

// What the bytes at the front of the input are.
enum class Kind {
    incomplete,  // more bytes are needed to tell
    key,         // a key of the program
    no_form,     // a key press the program has no form for
    diaeresis,   // a combining diaeresis: makes the letter before it its umlaut
};

struct Decoded {
    Kind kind = Kind::incomplete;
    size_t length = 0;  // bytes it takes from the input
    std::string key;    // the key, for Kind::key
};

Decoded incomplete() {
    return {};
}
Decoded key_of(size_t length, std::string key) {
    return {Kind::key, length, std::move(key)};
}
Decoded extended(size_t length, int scan) {
    return key_of(length, extended_key(scan));
}
Decoded no_form(size_t length) {
    return {Kind::no_form, length, {}};
}

// A letter and its umlaut, for a letter followed by a combining diaeresis.
struct Umlaut {
    char base;
    char32_t composed;
};
constexpr Umlaut kUmlauts[] = {
    {'a', U'\u00E4'}, {'o', U'\u00F6'}, {'u', U'\u00FC'}, {'A', U'\u00C4'}, {'O', U'\u00D6'},
    {'U', U'\u00DC'}, {'e', U'\u00EB'}, {'i', U'\u00EF'}, {'y', U'\u00FF'},
};

// Keys of "ESC [ n ~", by n (the vt220 keypad and function keys; 7 and 8 are rxvt's).
struct TildeKey {
    int number;
    int scan;
};
constexpr TildeKey kTildeKeys[] = {
    {1, scan::kHome}, {7, scan::kHome}, {4, scan::kEnd}, {8, scan::kEnd},
    {5, scan::kPgUp}, {6, scan::kPgDn}, {11, scan::kF1}, {12, scan::kF2},
    {13, scan::kF3},  {14, scan::kF4},  {15, scan::kF5}, {17, scan::kF6},
    {18, scan::kF7},  {19, scan::kF8},  {20, scan::kF9}, {21, scan::kF10},
};

// Keys of "ESC [ x" and "ESC O x" by their final byte x. Cursor keys come in both forms
// (normal and application mode); F1-F4 and keypad Enter only after "ESC O".
struct FinalKey {
    char final_byte;
    int scan;  // -1: Enter
    bool after_csi;
};
constexpr FinalKey kFinalKeys[] = {
    {'A', scan::kUp, true},   {'B', scan::kDown, true}, {'C', scan::kRight, true},
    {'D', scan::kLeft, true}, {'H', scan::kHome, true}, {'F', scan::kEnd, true},
    {'P', scan::kF1, false},  {'Q', scan::kF2, false},  {'R', scan::kF3, false},
    {'S', scan::kF4, false},  {'M', -1, false},
};

Decoded final_key(size_t length, unsigned char final_byte, bool after_csi) {
    for (const auto& k : kFinalKeys) {
        if (k.final_byte != final_byte || (after_csi && !k.after_csi)) continue;
        return k.scan < 0 ? key_of(length, std::string(1, kEnter)) : extended(length, k.scan);
    }
    return no_form(length);
}

// Alt with an ASCII character: Alt+letter has its scan code, Alt+1..Alt+9 and Alt+0 stand
// for F1..F9 and F10; other chords mean nothing here.
Decoded alt_chord(size_t length, unsigned char c) {
    if (int scan = alt_letter_scan(static_cast<char>(c)); scan >= 0) return extended(length, scan);
    if (c == '0') return extended(length, scan::kF10);
    if (c >= '1' && c <= '9') return extended(length, scan::kF1 + (c - '1'));
    return no_form(length);
}

Decoded control_key(unsigned char byte) {
    if (byte == '\r' || byte == '\n') return key_of(1, std::string(1, kEnter));
    if (byte == 0x7F || byte == 0x08) return key_of(1, "\b");
    if (byte == 0) return no_form(1);  // NUL would read as the start of an extended key
    return key_of(1, std::string(1, static_cast<char>(byte)));  // Tab, Ctrl+letter
}

// A typed character outside ASCII. One whose CP437 code is a control code is still a
// printable key: only a control byte from the terminal is a control key.
Decoded character(size_t length, char32_t code_point) {
    if (code_point == kCombiningDiaeresis) return {Kind::diaeresis, length, {}};
    int byte = unicode_to_cp437(code_point);
    if (byte < 0) return no_form(length);
    if (byte < 32 || byte == 127) return key_of(length, std::string(1, kControlGlyphKey));
    return key_of(length, std::string(1, static_cast<char>(byte)));
}

// A UTF-8 character. A byte that starts none (or is cut short) came from a terminal that
// sets the eighth bit for Meta: it is Alt with the lower seven bits.
Decoded utf8_character(std::string_view s, bool final) {
    const auto lead = static_cast<unsigned char>(s[0]);
    const int extra = lead >= 0xC2 && lead <= 0xDF   ? 1
                      : lead >= 0xE0 && lead <= 0xEF ? 2
                      : lead >= 0xF0 && lead <= 0xF4 ? 3
                                                     : -1;
    if (extra < 0) return alt_chord(1, lead & 0x7F);
    char32_t code_point = lead & (0x3F >> extra);
    for (size_t k = 1; k <= static_cast<size_t>(extra); ++k) {
        if (k >= s.size()) return final ? alt_chord(1, lead & 0x7F) : incomplete();
        const auto next = static_cast<unsigned char>(s[k]);
        if ((next & 0xC0) != 0x80) return alt_chord(1, lead & 0x7F);
        code_point = (code_point << 6) | (next & 0x3F);
    }
    constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};  // no overlong forms
    const size_t length = 1 + static_cast<size_t>(extra);
    if (code_point < kLeast[extra] || (code_point >= 0xD800 && code_point <= 0xDFFF) ||
        code_point > 0x10FFFF)
        return no_form(length);
    return character(length, code_point);
}

// "ESC [": a control sequence (parameters, intermediates, a final byte), or the Linux
// console's "ESC [ [ A".."ESC [ [ E" for F1-F5.
Decoded csi(std::string_view s, bool final) {
    if (s.size() == 2) return final ? no_form(2) : incomplete();  // Alt+[
    if (s[2] == '[') {
        if (s.size() == 3) return final ? no_form(3) : incomplete();
        const auto c = static_cast<unsigned char>(s[3]);
        if (c >= 'A' && c <= 'E') return extended(4, scan::kF1 + (c - 'A'));
        return no_form(c >= 0x40 && c <= 0x7E ? 4 : 3);
    }
    size_t i = 2;
    while (i < s.size() && s[i] >= 0x30 && s[i] <= 0x3F) ++i;
    const size_t params_end = i;
    // rxvt ends shifted keys with '$', which is an intermediate byte elsewhere.
    while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x2F && s[i] != '$') ++i;
    if (i == s.size()) return final ? no_form(i) : incomplete();
    const auto c = static_cast<unsigned char>(s[i]);
    if (c != '$' && (c < 0x40 || c > 0x7E)) return no_form(i);  // broken off by another key
    if (i != params_end) return no_form(i + 1);

    // Parameters: at most two numbers, the key's and the modifier's (1 or none: no modifier).
    int numbers[2] = {-1, -1};
    int index = 0;
    for (char ch : s.substr(2, params_end - 2)) {
        if (ch == ';') {
            if (++index > 1) return no_form(i + 1);
            continue;
        }
        if (ch < '0' || ch > '9') return no_form(i + 1);  // a private form
        int& n = numbers[index];
        n = (n < 0 ? 0 : n) * 10 + (ch - '0');
        if (n > 9999) return no_form(i + 1);
    }
    if (numbers[1] > 1) return no_form(i + 1);  // Shift, Ctrl or Alt with the key
    if (c == '~') {
        for (const auto& k : kTildeKeys)
            if (k.number == numbers[0]) return extended(i + 1, k.scan);
        return no_form(i + 1);
    }
    if (numbers[0] > 1) return no_form(i + 1);
    return final_key(i + 1, c, true);
}

// "ESC O": a key in application mode; alone (or before a byte that ends no such key) it
// is Alt+O.
Decoded ss3(std::string_view s, bool final) {
    if (s.size() == 2) return final ? extended(2, scan::kAltO) : incomplete();
    size_t i = 2;
    while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == ';')) ++i;
    if (i == s.size()) return final ? no_form(i) : incomplete();
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x40 || c > 0x7E) return i == 2 ? extended(2, scan::kAltO) : no_form(i);
    if (i != 2) return no_form(i + 1);  // with a modifier
    return final_key(3, c, false);
}

// A sequence of the terminal's description: the longest one the input starts with, or
// incomplete while the input could still grow into one.
std::optional<Decoded> terminal_key(const KeyDecoder& d, std::string_view s, bool final) {
    const KeySequence* best = nullptr;
    for (const auto& k : d.terminal_keys) {
        if (k.bytes.empty()) continue;
        if (s.starts_with(k.bytes)) {
            if (best == nullptr || k.bytes.size() > best->bytes.size()) best = &k;
        } else if (!final && std::string_view(k.bytes).starts_with(s)) {
            return incomplete();
        }
    }
    if (best == nullptr) return std::nullopt;
    return key_of(best->bytes.size(), best->key);
}

Decoded decode_front(const KeyDecoder& d, std::string_view s, bool final, bool after_esc);

// Esc: a sequence, a lone Esc, or Esc with the key that follows, which is one Alt chord.
Decoded escape(const KeyDecoder& d, std::string_view s, bool final, bool after_esc) {
    if (auto known = terminal_key(d, s, final)) return *known;
    if (s.size() == 1) return final ? key_of(1, std::string(1, kEsc)) : incomplete();
    const auto next = static_cast<unsigned char>(s[1]);
    if (next == '[') return csi(s, final);
    if (next == 'O') return ss3(s, final);
    // Alt+Esc: the Esc after it is taken alone, so a long run of Escs nests no deeper.
    if (after_esc && next == kEscByte) return key_of(1, std::string(1, kEsc));
    Decoded inner = decode_front(d, s.substr(1), final, true);
    if (inner.kind == Kind::incomplete) return inner;
    const size_t length = 1 + inner.length;
    if (inner.kind == Kind::key && inner.key.size() == 1)
        return alt_chord(length, static_cast<unsigned char>(inner.key[0]));
    return no_form(length);  // Alt with an extended key, a key without form, a lone mark
}

// The key at the front of the input.
Decoded decode_front(const KeyDecoder& d, std::string_view s, bool final, bool after_esc) {
    const auto byte = static_cast<unsigned char>(s[0]);
    if (byte == kEscByte) return escape(d, s, final, after_esc);
    if (byte < 0x20 || byte == 0x7F) return control_key(byte);
    if (byte < 0x80) return key_of(1, std::string(1, static_cast<char>(byte)));
    if (!d.utf8) return byte >= 0xA0 ? character(1, byte) : no_form(1);
    return utf8_character(s, final);
}

// Turns the letter just decoded into its umlaut; a mark with no such letter is dropped.
void add_diaeresis(KeyDecoder& d) {
    if (d.keys.empty() || d.keys.back().size() != 1) return;
    for (const auto& u : kUmlauts) {
        if (d.keys.back()[0] != u.base) continue;
        int byte = unicode_to_cp437(u.composed);
        if (byte > 0) d.keys.back() = std::string(1, static_cast<char>(byte));
        return;
    }
}

void decode_pending(KeyDecoder& d, bool final) {
    size_t at = 0;
    while (at < d.pending.size()) {
        Decoded k = decode_front(d, std::string_view(d.pending).substr(at), final, false);
        if (k.kind == Kind::incomplete) break;
        at += k.length;
        switch (k.kind) {
            case Kind::key:
                d.keys.push_back(std::move(k.key));
                ++d.presses;
                break;
            case Kind::no_form:
                ++d.presses;
                break;
            case Kind::diaeresis:
                add_diaeresis(d);
                break;
            case Kind::incomplete:
                break;
        }
    }
    d.pending.erase(0, at);
}

}  // namespace

void feed_bytes(KeyDecoder& decoder, std::string_view bytes) {
    decoder.pending.append(bytes);
    decode_pending(decoder, false);
}

void end_of_input(KeyDecoder& decoder) {
    decode_pending(decoder, true);
}
