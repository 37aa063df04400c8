// Where the command-line options print: each piece of text is passed on as it comes (to a
// terminal, a pipe, or a test's string). Not the standard streams: linking their set-up
// and locale code into the program would weigh on every start of the drill.
#pragma once

#include <functional>
#include <string>
#include <string_view>

struct TextOut {
    std::function<bool(std::string_view)> send;  // passes a piece on; false if it could not
    bool failed = false;                         // a piece could not be passed on
};

inline TextOut& operator<<(TextOut& out, std::string_view text) {
    if (!out.failed && !text.empty() && !out.send(text)) out.failed = true;
    return out;
}

// A TextOut that appends to `text`.
inline TextOut text_into(std::string& text) {
    return {[&text](std::string_view piece) {
                text += piece;
                return true;
            },
            false};
}
