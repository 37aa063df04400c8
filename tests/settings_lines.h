// The settings' switches as the settings file writes them, for tests that state many
// switches at once.
#pragma once

#include <string>

#include "files/settings.h"

// The file's first line for `s`: one "0" or "1" per tense, then what was kept past them.
inline std::string tense_line(const Settings& s) {
    const std::string text = settings_text(s);
    return text.substr(0, text.find("\r\n"));
}

// The file's second line for `s`: one "0" or "1" per option, then what was kept past them.
inline std::string option_line(const Settings& s) {
    const std::string text = settings_text(s);
    const size_t start = text.find("\r\n") + 2;
    return text.substr(start, text.find("\r\n", start) - start);
}
