// The key decoder on the bytes each terminal family sends, in-process: every case is the
// reads in which the bytes arrive and the keys that must come out of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/key_decoder.h"
#include "console/keys.h"
#include "console/scripted_backend.h"

namespace {

// Between two reads: the Esc delay passed without a byte.
const std::string kDelay = "<delay>";

// A case states two results, the keys in order and the number of presses. The sequences for Insert
// and Delete, for example, give the empty script "" and 2: no key comes out, yet two presses are
// counted.
struct DecodeCase {
    const char* name;
    // Bytes in one string are fed in one call, as one burst. An element equal to kDelay feeds
    // nothing and tells the decoder that the wait ran out, so {"\x1b", "\x7f"} and {"\x1b",
    // kDelay, "\x7f"} are different cases.
    std::vector<std::string> reads;  // the bytes, in the reads they arrive in
    const char* keys;                // the keys that come out, as a key script
    int without_form = 0;            // key presses besides them that have no form here
};

struct Decoded {
    std::vector<std::string> keys;
    // Counts presses that produce no key too, so it can be larger than keys.size().
    unsigned long presses = 0;
};

// Feeds the reads; after the last one, no byte comes within the Esc delay.
Decoded decode(const std::vector<std::string>& reads, KeyDecoder decoder = {}) {
    for (const auto& bytes : reads) {
        // The marker is told from real input by its value alone, so no case can send the text
        // "<delay>" as typed bytes.
        if (bytes == kDelay)
            end_of_input(decoder);
        else
            feed_bytes(decoder, bytes);
    }
    // Settles what is still pending. Without this call a lone "\x1b" would stay undecided and the
    // Esc that the case expects would be missing.
    end_of_input(decoder);
    // The decoder came in by value, so its pending bytes, keys and press count end with this call.
    // That lets several checks share one prepared decoder.
    return {{decoder.keys.begin(), decoder.keys.end()}, decoder.presses};
}

// Turns a key script into the strings the decoder should hold. Only the key of each step is used.
// Cases with the script "" rely on it giving an empty list.
std::vector<std::string> script_keys(const char* script) {
    std::vector<std::string> keys;
    for (const auto& step : parse_keys(script)) keys.push_back(step.key);
    return keys;
}

// Makes keys readable in a failure message, since many are control or extended bytes. The brackets
// show where one key ends: the bytes 61 and 62 print as [61][62] when they are two keys and as
// [6162] when they are one.
std::string hex(const std::vector<std::string>& keys) {
    std::string out;
    // Two hex digits and the closing NUL need three bytes.
    char byte[4];
    for (const auto& key : keys) {
        out += "[";
        // The bytes must be unsigned here. Where char is signed, e4 would widen to ffffffe4 and be
        // cut to fit the buffer.
        for (unsigned char c : key) {
            std::snprintf(byte, sizeof byte, "%02x", c);
            out += byte;
        }
        out += "]";
    }
    return out;
}

// Runs one case on a copy of the given decoder, by default a fresh one for UTF-8 without terminal
// sequences of its own.
void check(const DecodeCase& c, const KeyDecoder& decoder = {}) {
    SCOPED_TRACE(c.name);
    Decoded got = decode(c.reads, decoder);
    std::vector<std::string> want = script_keys(c.keys);
    EXPECT_EQ(got.keys, want) << "got " << hex(got.keys) << ", want " << hex(want);
    // Catches what the key list cannot show, a sequence that is dropped without being counted or
    // counted twice. For "Alt+Esc, then Esc" the script holds one key and one press has no form,
    // so 2 are expected.
    EXPECT_EQ(got.presses, want.size() + static_cast<unsigned long>(c.without_form));
}

// The name also becomes part of the test's name, so two families must still differ once blanks and
// signs are taken out of it.
struct Family {
    const char* name;
    std::vector<DecodeCase> cases;
};

// What each family sends for the keys the program knows: F1-F10, Home, End, PgUp, PgDn,
// the cursor keys in normal and in application mode, Alt as Esc+key or as the eighth bit.
const std::vector<Family>& families() {
    // A hex escape takes in every hex digit that follows it, so "\x1ba" would be one escape and
    // not Esc and an "a". Strings are therefore split after \x1b where a digit or a letter from a
    // to f, in either case, comes next; "\x1bo" needs no split.
    static const std::vector<Family> all = {
        {"xterm",
         {
             {"F1-F4", {"\x1bOP\x1bOQ\x1bOR\x1bOS"}, "F1 F2 F3 F4"},
             {"F5-F10", {"\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~"}, "F5 F6 F7 F8 F9 F10"},
             {"Home End, application mode", {"\x1bOH\x1bOF"}, "Home End"},
             {"Home End, normal mode", {"\x1b[H\x1b[F"}, "Home End"},
             {"PgUp PgDn", {"\x1b[5~\x1b[6~"}, "PgUp PgDn"},
             {"cursor keys, normal mode", {"\x1b[A\x1b[B\x1b[C\x1b[D"}, "Up Down Right Left"},
             {"cursor keys, application mode", {"\x1bOA\x1bOB\x1bOC\x1bOD"}, "Up Down Right Left"},
             {"keypad Enter", {"\x1bOM"}, "Enter"},
             {"Alt as Esc",
              {"\x1b"
               "a\x1bo\x1bu\x1bs"},
              "Alt+A Alt+O Alt+U Alt+S"},
             {"Alt with digits",
              {"\x1b"
               "1\x1b"
               "5\x1b"
               "9\x1b"
               "0"},
              "F1 F5 F9 F10"},
             {"Shift and Ctrl with keys", {"\x1b[1;2P\x1b[1;5A\x1b[15;5~\x1b[1;3H"}, "", 4},
             {"Shift+F1 and Ctrl+F2, old form", {"\x1bO2P\x1bO5Q"}, "", 2},
             {"a count before a cursor key", {"\x1b[2A\x1b[3B\x1b[12D"}, "", 3},
             {"eightBitInput under UTF-8: Alt+a is a typed á", {"\xc3\xa1"}, "á"},
         }},
        {"VTE",
         {
             {"F1-F4", {"\x1bOP\x1bOQ\x1bOR\x1bOS"}, "F1 F2 F3 F4"},
             {"F5 F10", {"\x1b[15~\x1b[21~"}, "F5 F10"},
             {"Home End", {"\x1bOH\x1bOF\x1b[H\x1b[F"}, "Home End Home End"},
             {"PgUp PgDn", {"\x1b[5~\x1b[6~"}, "PgUp PgDn"},
             {"cursor keys", {"\x1b[A\x1bOB\x1b[C\x1bOD"}, "Up Down Right Left"},
             {"Alt+Backspace and Alt+Enter are no Esc", {"\x1b\x7f\x1b\r"}, "", 2},
             {"Ctrl+Backspace", {"\x08"}, "Backspace"},
             {"Alt with a letter", {"\x1bq\x1bM"}, "Alt+Q Alt+M"},
         }},
        {"tmux",
         {
             {"F1-F4", {"\x1bOP\x1bOQ\x1bOR\x1bOS"}, "F1 F2 F3 F4"},
             {"F5-F10", {"\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~"}, "F5 F6 F7 F8 F9 F10"},
             {"Home End", {"\x1b[1~\x1b[4~"}, "Home End"},
             {"PgUp PgDn", {"\x1b[5~\x1b[6~"}, "PgUp PgDn"},
             {"cursor keys, application mode", {"\x1bOA\x1bOB\x1bOC\x1bOD"}, "Up Down Right Left"},
             {"cursor keys, normal mode", {"\x1b[A\x1b[B\x1b[C\x1b[D"}, "Up Down Right Left"},
             {"Alt with a letter and a digit",
              {"\x1b"
               "a\x1b"
               "5"},
              "Alt+A F5"},
         }},
        {"GNU screen",
         {
             {"F1-F4", {"\x1bOP\x1bOQ\x1bOR\x1bOS"}, "F1 F2 F3 F4"},
             {"F5 F10", {"\x1b[15~\x1b[21~"}, "F5 F10"},
             {"Home End", {"\x1b[1~\x1b[4~"}, "Home End"},
             {"PgUp PgDn", {"\x1b[5~\x1b[6~"}, "PgUp PgDn"},
             {"cursor keys", {"\x1bOA\x1b[B"}, "Up Down"},
             {"Insert Delete mean nothing here", {"\x1b[2~\x1b[3~"}, "", 2},
         }},
        {"Linux console",
         {
             {"F1-F5", {"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E"}, "F1 F2 F3 F4 F5"},
             {"F6-F10", {"\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~"}, "F6 F7 F8 F9 F10"},
             {"Home End", {"\x1b[1~\x1b[4~"}, "Home End"},
             {"PgUp PgDn", {"\x1b[5~\x1b[6~"}, "PgUp PgDn"},
             {"cursor keys", {"\x1b[A\x1b[B\x1bOC\x1bOD"}, "Up Down Right Left"},
             {"Alt as the eighth bit", {"\xe1x\xefz"}, "Alt+A x Alt+O z"},
             {"Alt with digits as the eighth bit", {"\xb5\xb0"}, "F5 F10"},
             {"Alt as the eighth bit, alone", {"\xf5"}, "Alt+U"},
             {"Alt as the eighth bit, before the delay", {"\xe1", kDelay, "\xc3\xa4"}, "Alt+A ä"},
         }},
        {"rxvt",
         {
             {"F1-F5", {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~"}, "F1 F2 F3 F4 F5"},
             {"F6-F10", {"\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~"}, "F6 F7 F8 F9 F10"},
             {"Home End", {"\x1b[7~\x1b[8~"}, "Home End"},
             {"PgUp PgDn", {"\x1b[5~\x1b[6~"}, "PgUp PgDn"},
             {"cursor keys", {"\x1b[A\x1b[B\x1bOC\x1bOD"}, "Up Down Right Left"},
             {"Shift and Ctrl with keys", {"\x1b[a\x1bOb\x1b[11$\x1b[11^\x1b[5@\x1b[23~"}, "", 6},
             {"Alt with a cursor key", {"\x1b\x1b[A\x1b\x1bOP"}, "", 2},
             {"Alt as the eighth bit", {"\xe1\xf3"}, "Alt+A Alt+S"},
         }},
    };
    return all;
}

// The parameter is an index into families(), so the range given below must not go past its size.
class TerminalFamilyTest : public ::testing::TestWithParam<size_t> {};

TEST_P(TerminalFamilyTest, SequencesBecomeKeys) {
    // Each case starts with a new decoder, so bytes left over from one cannot change the next.
    for (const auto& c : families()[GetParam()].cases) check(c);
}

// The end of the range is exclusive: six families give the indexes 0 to 5, and a family added to
// the list gets its test without a change here.
INSTANTIATE_TEST_SUITE_P(Families, TerminalFamilyTest,
                         ::testing::Range<size_t>(0, families().size()), [](const auto& info) {
                             // GoogleTest accepts no blanks in a parameter's name, so "GNU screen"
                             // becomes GNUscreen.
                             std::string name;
                             for (char c : std::string(families()[info.param].name))
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

// What every terminal sends alike.
TEST(KeyDecoderTest, TypedCharacters) {
    // The bytes cc 88 are the combining diaeresis. It changes the letter before it, even one that
    // came in an earlier read, and adds no press: "a" and then cc 88 is one key, ä, and one press.
    // After x, or with no letter before it, it vanishes uncounted, whereas a character CP437 lacks
    // does count as a press.
    const DecodeCase cases[] = {
        {"letters", {"Ball"}, "B a l l"},
        {"umlauts and ß", {"äöüßÄÖÜ"}, "ä ö ü ß Ä Ö Ü"},
        {"other CP437 letters", {"éñ"}, "é ñ"},
        {"each umlaut's letter and a combining diaeresis",
         {"a\xcc\x88"
          "o\xcc\x88"
          "u\xcc\x88"
          "A\xcc\x88"
          "O\xcc\x88"
          "U\xcc\x88"},
         "ä ö ü Ä Ö Ü"},
        {"the diaeresis in a later read", {"a", "\xcc\x88"}, "ä"},
        {"a diaeresis with no letter before it", {"\xcc\x88#"}, "#"},
        {"a diaeresis after a letter without umlaut", {"x\xcc\x88"}, "x"},
        {"characters CP437 lacks", {"€\xe2\x9c\x93#"}, "#", 2},
        {"symbols drawn like control codes are printable", {"←♪○→↑↓▲▼⌂"}, "■ ■ ■ ■ ■ ■ ■ ■ ■"},
        {"a UTF-8 character split over reads", {"\xc3", "\xa4", "\xe2\x86", "\x90"}, "ä ■"},
        {"bytes that are no UTF-8 form", {"\xc0\xaf\xed\xa0\x80"}, "", 3},
    };
    for (const auto& c : cases) check(c);
}

TEST(KeyDecoderTest, ControlBytesAreControlKeys) {
    // CR and LF in one read stay two Enters and are not joined into one line end. The NUL case
    // builds its string by length, because the literal "\0" would convert to an empty string and
    // send no byte.
    const DecodeCase cases[] = {
        {"Enter as CR and LF", {"\r\n"}, "Enter Enter"},
        {"Backspace as DEL and BS", {"\x7f\x08"}, "Backspace Backspace"},
        {"Tab and Space", {"\t "}, "Tab Space"},
        {"Ctrl+S and Ctrl+Q are keys, not flow control", {"\x13\x11"}, "Ctrl+S Ctrl+Q"},
        {"NUL has no form", {std::string(1, '\0')}, "", 1},
    };
    for (const auto& c : cases) check(c);
}

// An Esc with a byte behind it in the same burst is one Alt chord, never Esc plus a key.
TEST(KeyDecoderTest, EscAloneOrInAChord) {
    // Time decides here, not the split into reads: Esc and DEL in two reads are still one chord
    // unless the delay lies between them. Of three Escs in a burst, the first two form one press
    // without a form, and the third becomes Esc when the input ends. Cut short, "\x1b[" gives no
    // key, but "\x1bO" is Alt+O.
    const DecodeCase cases[] = {
        {"lone Esc", {"\x1b"}, "Esc"},
        {"Esc, the delay, a letter", {"\x1b", kDelay, "a"}, "Esc a"},
        {"Esc, the delay, Backspace", {"\x1b", kDelay, "\x7f"}, "Esc Backspace"},
        {"two Escs apart", {"\x1b", kDelay, "\x1b"}, "Esc Esc"},
        {"Alt+Backspace", {"\x1b\x7f"}, "", 1},
        {"Alt+Enter", {"\x1b\r"}, "", 1},
        {"Alt+Backspace split over reads", {"\x1b", "\x7f"}, "", 1},
        {"Alt with a sign or a blank", {"\x1b-\x1b \x1b,"}, "", 3},
        {"Alt with an umlaut or a symbol", {"\x1b\xc3\xa4\x1b\xe2\x86\x90"}, "", 2},
        {"Alt+Esc, then Esc", {"\x1b\x1b\x1b"}, "Esc", 1},
        {"Alt with digits are F1-F10",
         {"\x1b"
          "2\x1b"
          "3\x1b"
          "4\x1b"
          "6\x1b"
          "7\x1b"
          "8"},
         "F2 F3 F4 F6 F7 F8"},
        {"Alt+[ alone", {"\x1b["}, "", 1},
        {"Alt+O alone", {"\x1bO"}, "Alt+O"},
        {"Alt+O, then a blank", {"\x1bO "}, "Alt+O Space"},
        {"Alt+O, then Alt+U", {"\x1bO\x1bu"}, "Alt+O Alt+U"},
        {"Alt with a letter, any case", {"\x1bi\x1bI\x1bz\x1bZ"}, "Alt+I Alt+I Alt+Z Alt+Z"},
    };
    for (const auto& c : cases) check(c);
}

TEST(KeyDecoderTest, SequencesInPieces) {
    // An unfinished sequence is given up as one press without a form, either by the delay or by a
    // new Esc: "\x1b[1\x1bOP" gives F1 and 2 presses. An unknown sequence is swallowed up to its
    // final byte, so that none of its digits or letters comes out as typed text.
    const DecodeCase cases[] = {
        {"Esc, then the rest", {"\x1b", "[A"}, "Up"},
        {"in three reads", {"\x1b[", "1", "5~"}, "F5"},
        {"application mode", {"\x1bO", "P"}, "F1"},
        {"Linux console", {"\x1b[", "[", "E"}, "F5"},
        {"a sequence cut off by the delay, then a key", {"\x1b[1", kDelay, "x"}, "x", 1},
        {"a sequence broken off by another", {"\x1b[1\x1bOP"}, "F1", 1},
        {"sequences nobody binds", {"\x1b[99;5~\x1b[?1;2c\x1b[<0;1;1M#"}, "#", 3},
        {"keys after sequences in one read", {"\x1b[Ax\x1bOBy"}, "Up x Down y"},
    };
    for (const auto& c : cases) check(c);
}

// Sequences from the terminal's description come first: vt100's F5 is "Esc O t".
TEST(KeyDecoderTest, TerminalDescriptionSequencesComeFirst) {
    KeyDecoder vt100;
    // These values must equal what the key script gives for F5 and F9, since check compares the
    // two as strings.
    vt100.terminal_keys = {{"\x1bOt", extended_key(scan::kF5)},
                           {"\x1bOx", extended_key(scan::kF9)}};
    check({"F5 and F9 of vt100", {"\x1bOt\x1bOx"}, "F5 F9"}, vt100);
    // The same bytes with a default decoder give two presses and no key, which shows that F5 and
    // F9 above come from terminal_keys. The letter after "\x1bO" is not typed either.
    check({"without the description", {"\x1bOt\x1bOx"}, "", 2});
    check({"a prefix waits for the rest", {"\x1bO", "t"}, "F5"}, vt100);
    check({"and is Alt+O once nothing follows", {"\x1bO"}, "Alt+O"}, vt100);
}

TEST(KeyDecoderTest, EightBitCharacterSet) {
    KeyDecoder latin1;
    // With this off, a high byte is a character by itself: e4 is ä. With UTF-8 on, a high byte
    // that starts no valid character is read as Alt with the eighth bit, as e1 is for Alt+A on the
    // Linux console.
    latin1.utf8 = false;
    check({"ISO 8859-1 umlauts", {"\xe4\xf6\xfc\xdf\xc4"}, "ä ö ü ß Ä"}, latin1);
    check({"C1 bytes have no form", {"\x85\x9b"}, "", 2}, latin1);
}

// A key is decided only once its bytes are complete or the delay has passed.
TEST(KeyDecoderTest, WaitsForTheRestOfAKey) {
    // Feeds the decoder directly instead of through decode, whose closing end_of_input would
    // settle the very state looked at here.
    KeyDecoder decoder;
    // Starts of an Esc chord, of longer sequences, and of UTF-8 characters of two and three bytes.
    for (const char* start : {"\x1b", "\x1b[", "\x1b[1", "\x1bO", "\xc3", "\xe2\x86"}) {
        SCOPED_TRACE(start);
        feed_bytes(decoder, start);
        EXPECT_TRUE(key_incomplete(decoder));
        EXPECT_TRUE(decoder.keys.empty());
        EXPECT_EQ(decoder.presses, 0u);
        // Drops the unfinished bytes by hand. Otherwise the next start would be appended to them,
        // and the decoder would see "\x1b\x1b[" in the second round.
        decoder.pending.clear();
    }
    // Both keys, x and Up, are complete with their last byte, so they come out without any delay.
    feed_bytes(decoder, "x\x1b[A");
    EXPECT_FALSE(key_incomplete(decoder));
    EXPECT_EQ(decoder.keys.size(), 2u);
}

}  // namespace
