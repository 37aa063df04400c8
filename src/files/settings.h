// The learner's settings and the settings file that keeps them between runs.
#pragma once

#include <sys/types.h>

#include <array>
#include <filesystem>
#include <iterator>
#include <string>

#include "base/enum_table.h"
#include "content/spelling.h"
#include "content/tense.h"

// Which sentence the learner writes: the other one is given whole.
enum class Direction {
    active_to_rodizav,  // the active sentence given, the Rodizav one blanked
    rodizav_to_active,  // the Rodizav sentence given, the active one blanked
};

// The parts of speech a blank may hide, in the order of the options list.
enum class BlankKind {
    subject,  // the active subject and the Rodizav agent
    verb,     // the verb forms
    object,   // the active direct object and the Rodizav subject
};

constexpr int kBlankKindCount = 3;

// The digit of the kind's words in an item's codes (1 subject, 2 verb, 3 object).
constexpr int category_digit(BlankKind kind) {
    return static_cast<int>(kind) + 1;
}

// The kind `step` places after `kind` in the options' order (before it for a negative
// step), counted round from the last to the first.
constexpr BlankKind blank_kind_after(BlankKind kind, int step) {
    return enum_after(kind, step, kBlankKindCount);
}

static_assert(blank_kind_after(BlankKind::object, 1) == BlankKind::subject);
static_assert(blank_kind_after(BlankKind::subject, -1) == BlankKind::object);

// `count` switches, every one on.
template <size_t count>
constexpr std::array<bool, count> all_on() {
    std::array<bool, count> on{};
    on.fill(true);
    return on;
}

// One switch for each tense, indexed by Tense.
struct TenseSet {
    std::array<bool, kTenseCount> on = all_on<kTenseCount>();
    bool& operator[](Tense t) { return on[static_cast<size_t>(tense_number(t) - 1)]; }
    bool operator[](Tense t) const { return on[static_cast<size_t>(tense_number(t) - 1)]; }
    bool operator==(const TenseSet&) const = default;
};

// One switch for each kind of blank, indexed by BlankKind.
struct BlankSet {
    std::array<bool, kBlankKindCount> on = all_on<kBlankKindCount>();
    bool& operator[](BlankKind k) { return on[static_cast<size_t>(k)]; }
    bool operator[](BlankKind k) const { return on[static_cast<size_t>(k)]; }
    bool operator==(const BlankSet&) const = default;
};

struct Settings {
    TenseSet tenses;         // the tenses practised
    bool clock = true;       // the clock box shows the time
    bool beep = true;        // a wrong key sounds the bell
    bool labels = true;      // the grammar labels above the sentences
    bool speed_mark = true;  // the Speed row's tick, shown and kept only
    Direction direction = Direction::active_to_rodizav;  // which sentence is blanked
    BlankSet blanks;                                     // the kinds of word that get blanks
    bool current_spelling = true;  // every German text in the current spelling ("muss")
    float praise_speed = 1;        // delay factor of the praise flag; larger is slower
    std::string tense_rest;        // what the file held past the tenses, written back as it was
    std::string option_rest;       // what the file held past the options, written back as it was
    bool operator==(const Settings&) const = default;
};

// What a row of the options list does besides ticking.
enum class OptionKind {
    plain,      // Space ticks and unticks it
    speed,      // Space steps the praise speed; the tick is only shown
    direction,  // unticked, it reads "Rodizav/Active" with its tick
};

// One option: its row in the options list and its place in the settings file's option
// line, bound to its field.
struct OptionSwitch {
    const char* label;             // the row's text beside its tick
    bool (*on)(const Settings&);   // whether it is ticked
    void (*set)(Settings&, bool);  // ticks or unticks it
    OptionKind kind;               // what Space does on its row
};

// The options, in the order of the options list and of the file's option line.
inline constexpr OptionSwitch kOptionSwitches[] = {
    {"Show Clock    ", [](const Settings& s) { return s.clock; },
     [](Settings& s, bool on) { s.clock = on; }, OptionKind::plain},
    {"Sound Beep    ", [](const Settings& s) { return s.beep; },
     [](Settings& s, bool on) { s.beep = on; }, OptionKind::plain},
    {"Show Grammar  ", [](const Settings& s) { return s.labels; },
     [](Settings& s, bool on) { s.labels = on; }, OptionKind::plain},
    {"Speed:        ", [](const Settings& s) { return s.speed_mark; },
     [](Settings& s, bool on) { s.speed_mark = on; }, OptionKind::speed},
    {"Active/Rodizav",
     [](const Settings& s) { return s.direction == Direction::active_to_rodizav; },
     [](Settings& s, bool on) {
         s.direction = on ? Direction::active_to_rodizav : Direction::rodizav_to_active;
     },
     OptionKind::direction},
    {"Subj./Agent   ", [](const Settings& s) { return s.blanks[BlankKind::subject]; },
     [](Settings& s, bool on) { s.blanks[BlankKind::subject] = on; }, OptionKind::plain},
    {"Verb Forms    ", [](const Settings& s) { return s.blanks[BlankKind::verb]; },
     [](Settings& s, bool on) { s.blanks[BlankKind::verb] = on; }, OptionKind::plain},
    {"D.O./Subject  ", [](const Settings& s) { return s.blanks[BlankKind::object]; },
     [](Settings& s, bool on) { s.blanks[BlankKind::object] = on; }, OptionKind::plain},
    {"New Spelling  ", [](const Settings& s) { return s.current_spelling; },
     [](Settings& s, bool on) { s.current_spelling = on; }, OptionKind::plain},
};

constexpr int kOptionCount = static_cast<int>(std::size(kOptionSwitches));

// The spelling the learner chose for every German text of the drill.
constexpr Spelling chosen_spelling(const Settings& settings) {
    return settings.current_spelling ? Spelling::current : Spelling::traditional;
}

// The thirteen praise speeds, one sixteenth doubled twelve times.
constexpr float kSlowestPraiseSpeed = 256;
constexpr float kFastestPraiseSpeed = 0.0625f;

// Reads the three settings from `file`, its first few kilobytes at most. A file that cannot
// be read, anything but a regular file, one with fewer than three items, or one that is not
// in the settings' shape ends the program (FatalError: "Not a settings file"). A UTF-8
// byte-order mark at its start is skipped. Values the program could not have written are
// brought back into range: a switch other than "1" is off, missing switches are off, no
// tense on is every tense on, and the speed is the nearest of the thirteen.
void load_settings(Settings& settings, const std::filesystem::path& file);

// Replaces `file` with the three settings, lines ended by CR LF, keeping its mode and
// owner; a link is followed. A file whose permission bits forbid this user to write it is
// left alone ("Permission denied"), and so is one that holds anything but settings ("Not a
// settings file"). The new file, ".passdef.saving." and six letters or digits, is written
// beside the old one and renamed over it; files of that name that a killed save left are
// removed first. Only a folder that takes no new file gets the file rewritten in place.
// A failure leaves the old bytes and ends the program (FatalError).
void save_settings(const Settings& settings, const std::filesystem::path& file);

// The settings file's text for these settings.
std::string settings_text(const Settings& settings);
