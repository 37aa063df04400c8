// The learner's settings and the settings file that keeps them between runs.
#pragma once

#include <filesystem>
#include <string>

struct Settings {
    std::string tense_flags = "1111111";    // char i is "1" when tense i is practised
    std::string option_flags = "11111111";  // clock, beep, grammar, speed, direction, 3 blanks
    float praise_speed = 1;                 // delay factor of the praise flag; larger is slower
};

// The thirteen praise speeds, one sixteenth doubled twelve times.
constexpr float kSlowestPraiseSpeed = 256;
constexpr float kFastestPraiseSpeed = 0.0625f;

// Reads the three settings from `file`. A missing file or one with fewer than three
// items ends the program (FatalError). Values the program could not have written are
// brought back into range: see normalize_settings.
void load_settings(Settings& settings, const std::filesystem::path& file);

// Replaces `file` atomically with the three settings, lines ended by CR LF. A failure
// leaves the old file whole and ends the program (FatalError).
void save_settings(const Settings& settings, const std::filesystem::path& file);

// The settings file's text for these settings.
std::string settings_text(const Settings& settings);

// Makes hand-edited settings safe: flags padded with "0" to 7 and 8 characters, tenses
// with no "1" among the first seven all practised, a speed off the thirteen values moved
// to the nearest of them (1 for anything not positive).
void normalize_settings(Settings& settings);
