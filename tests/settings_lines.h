// Settings put together from a few named switches, and their lines as the settings file
// writes them, for tests that state many switches at once.
#pragma once

#include <initializer_list>
#include <ostream>
#include <string>

#include "files/settings.h"

// Tense switches with only the tenses in `on` ticked.
inline TenseSet only_tenses(std::initializer_list<Tense> on) {
    TenseSet set{.on = {}};
    for (Tense t : on) set[t] = true;
    return set;
}

// Blank switches with only the kinds in `on` ticked.
inline BlankSet only_blanks(std::initializer_list<BlankKind> on) {
    BlankSet set{.on = {}};
    for (BlankKind k : on) set[k] = true;
    return set;
}

// `s` with every row of the options list ticked, or every one unticked.
inline Settings with_every_option(Settings s, bool on) {
    for (const OptionSwitch& option : kOptionSwitches) option.set(s, on);
    return s;
}

// The place of the option of `kind` in kOptionSwitches, which is its place on the file's
// option line and its row of the options list less one.
inline int option_index(OptionKind kind) {
    for (int i = 0; i < kOptionCount; ++i)
        if (kOptionSwitches[i].kind == kind) return i;
    return -1;
}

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

// The settings file an editor may leave for `s`: the switches as the program writes them,
// lines ended by LF alone, and the speed spelt as `speed`.
inline std::string edited_file(const Settings& s, const std::string& speed) {
    return tense_line(s) + "\n" + option_line(s) + "\n" + speed + "\n";
}

// Settings in a failed expectation, shown as the file they would be saved as.
inline void PrintTo(const Settings& s, std::ostream* out) {
    std::string shown;
    for (char c : settings_text(s))
        shown += c == '\r' ? "\\r" : c == '\n' ? "\\n" : std::string(1, c);
    *out << '"' << shown << '"';
}
