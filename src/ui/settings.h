// The learner's settings and the settings file that keeps them between runs.
#pragma once

#include <sys/types.h>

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

// Reads the three settings from `file`, its first few kilobytes at most. A file that cannot
// be read, anything but a regular file, one with fewer than three items, or one that is not
// in the settings' shape ends the program (FatalError: "Not a settings file"). A UTF-8
// byte-order mark at its start is skipped. Values the program could not have written are
// brought back into range: see normalize_settings.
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

// Makes hand-edited settings safe: flags padded with "0" to 7 and 8 characters, each of
// those other than "1" read as "0", tenses with no "1" among the first seven all
// practised, and the speed moved to the nearest of the thirteen values.
void normalize_settings(Settings& settings);

// The system calls through which save_settings writes: the real ones, unless a test puts
// in one that fails.
struct SettingsFileCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*pwrite)(int fd, const void* data, size_t size, off_t offset);
    int (*fsync)(int fd);
    int (*ftruncate)(int fd, off_t size);
    int (*rename)(const char* from, const char* to);
};
extern SettingsFileCalls settings_file_calls;
