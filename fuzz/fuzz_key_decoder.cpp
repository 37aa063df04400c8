// The key decoder on arbitrary byte streams with arbitrary split points.
//
// The input's last bytes choose the decoder's set-up and where the stream is cut; its
// first bytes are the stream. Fed whole or in pieces, the same bytes give the same keys
// (a key's bytes may arrive in any number of reads); after the Esc delay nothing is left
// pending; every key has one of the program's forms.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/key_decoder.h"
#include "console/keys.h"
#include "invariant.h"

namespace {

// Sequences a terminal description may add (GNU screen's Home and End, a modified key).
const std::vector<KeySequence>& terminal_keys() {
    static const std::vector<KeySequence> keys = {
        {"\x1b[1~", extended_key(scan::kHome)}, {"\x1b[4~", extended_key(scan::kEnd)},
        {"\x1bOH", extended_key(scan::kHome)},  {"\x1b[11;2~", extended_key(scan::kF1)},
        {"\x1b", std::string(1, kEsc)},
    };
    return keys;
}

void check_keys(const KeyDecoder& d) {
    check(d.presses >= d.keys.size(), "every key is a press");
    for (const std::string& key : d.keys) {
        bool one_char = key.size() == 1 && key[0] != '\0';
        check(one_char || is_extended(key), "a key is a character or NUL and a scan code");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const bool utf8 = input.ConsumeBool();
    const bool with_terminal_keys = input.ConsumeBool();
    const size_t stream_size = input.ConsumeIntegralInRange<size_t>(0, input.remaining_bytes());
    const std::string stream = input.ConsumeBytesAsString(stream_size);

    KeyDecoder whole;
    KeyDecoder pieces;
    KeyDecoder delayed;  // as pieces, but the Esc delay may pass between two reads
    for (KeyDecoder* d : {&whole, &pieces, &delayed}) {
        d->utf8 = utf8;
        if (with_terminal_keys) d->terminal_keys = terminal_keys();
    }
    feed_bytes(whole, stream);

    size_t at = 0;
    while (at < stream.size()) {
        size_t length = input.remaining_bytes() > 0
                            ? input.ConsumeIntegralInRange<size_t>(1, stream.size() - at)
                            : stream.size() - at;
        std::string_view piece(stream.data() + at, length);
        feed_bytes(pieces, piece);
        feed_bytes(delayed, piece);
        if (input.ConsumeBool()) {
            end_of_input(delayed);
            check(!key_incomplete(delayed), "nothing pending after the Esc delay");
        }
        at += length;
    }
    check(pieces.keys == whole.keys && pieces.presses == whole.presses &&
              pieces.pending == whole.pending,
          "the same bytes in pieces give the same keys");

    for (KeyDecoder* d : {&whole, &pieces, &delayed}) {
        end_of_input(*d);
        check(!key_incomplete(*d), "nothing pending after the Esc delay");
        check_keys(*d);
    }
    check(pieces.keys == whole.keys, "the same keys after the Esc delay");
    return 0;
}
