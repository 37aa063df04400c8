#include "files/settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "base/errors.h"
#include "base/number_text.h"
#include "files/file_start.h"
#include "files/safe_replace.h"

namespace {

// Bytes read of a settings file: the program writes about 30, and a longer file is not one.
constexpr size_t kSettingsFileLimit = 4096;

enum class Shape {
    settings,  // three items in the settings' shape
    cut,       // in the shape as far as it goes, but without its third item
    foreign,   // not a settings file
};

std::string_view without_blanks_around(std::string_view text) {
    const size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) return {};
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

bool only_of(std::string_view text, std::string_view allowed) {
    return text.find_first_not_of(allowed) == std::string_view::npos;
}

// A decimal number as a person writes one: a sign, digits with or without a point (".0625"
// as the program writes it), an exponent.
bool is_decimal_number(std::string_view text) {
    size_t i = 0;
    auto sign = [&] {
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    };
    auto digits = [&] {
        const size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i - from;
    };
    sign();
    size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        sign();
        if (digits() == 0) return false;
    }
    return i == text.size();
}

// Finds the three items of a settings file's text and judges its shape: line 1 only "0"
// and "1", line 2 only digits, line 3 a decimal number, blanks around each item, lines
// ended by LF or CR LF, nothing but blank lines after the third. Anything else, a file
// of text or of bytes, is not a settings file and is never taken for one.
Shape settings_items(std::string_view text, std::string_view items[3]) {
    int number = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        const std::string_view item = without_blanks_around(line);
        ++number;
        const bool fits = number == 1   ? only_of(item, "01")
                          : number == 2 ? only_of(item, "0123456789")
                          : number == 3 ? item.empty() || is_decimal_number(item)
                                        : item.empty();
        if (!fits) return Shape::foreign;
        if (number <= 3) items[number - 1] = item;
    }
    // The speed is a number: a blank third line holds no item.
    return number >= 3 && !items[2].empty() ? Shape::settings : Shape::cut;
}

// The value of a decimal number; one too small for a double stays above zero.
double number_value(std::string_view item) {
    const std::string text(item);
    double value = std::strtod(text.c_str(), nullptr);
    const bool some_digit =
        text.substr(0, text.find_first_of("eE")).find_first_of("123456789") != std::string::npos;
    if (value == 0 && some_digit) value = text.starts_with('-') ? -DBL_MIN : DBL_MIN;
    return value;
}

[[noreturn]] void fail(FileFault fault, const std::filesystem::path& file) {
    throw FatalError(fault, file);
}

FileFault settings_write_fault(int error) {
    return error == kNotItsKind ? FileFault::not_settings : write_fault(error);
}

// Whether the bytes read of a file are a settings file, whole or cut short: one that holds
// something else is never replaced. A byte-order mark at the start is no part of it.
bool holds_settings(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::string_view items[3];
    return text.size() <= kSettingsFileLimit && settings_items(text, items) != Shape::foreign;
}

// The switches at the first `count` places of `line`: "1" is on, anything else (a hand
// written digit, or a place the line does not reach) is off, the two values the check
// lists write. What the line holds past them goes to `rest` as it is.
template <size_t count>
std::array<bool, count> read_switches(std::string_view line, std::string& rest) {
    std::array<bool, count> on{};
    for (size_t i = 0; i < count; ++i) on[i] = i < line.size() && line[i] == '1';
    rest = line.size() > count ? std::string(line.substr(count)) : std::string();
    return on;
}

char switch_char(bool on) {
    return on ? '1' : '0';
}

// The nearest of the thirteen praise speeds: 256 for anything above it, 1 for anything
// that is not a positive number.
float praise_speed_near(double speed) {
    if (!(speed > 0)) return 1;  // not a positive number
    if (speed >= kSlowestPraiseSpeed) return kSlowestPraiseSpeed;
    // The nearest of the thirteen values; a tie goes to the faster one.
    float best = kFastestPraiseSpeed;
    for (float value = kFastestPraiseSpeed; value <= kSlowestPraiseSpeed; value *= 2)
        if (std::fabs(value - speed) < std::fabs(best - speed)) best = value;
    return best;
}

}  // namespace

void load_settings(Settings& settings, const std::filesystem::path& file) {
    // Only a regular file is read: a folder, a pipe or a link that leads nowhere is no
    // settings file.
    const FileStart start = read_file_start(file, kSettingsFileLimit);
    if (start.error != 0) fail(read_fault(start.error), file);
    std::string_view items[3];
    const Shape shape = start.cut ? Shape::foreign : settings_items(start.bytes, items);
    if (shape == Shape::foreign) fail(FileFault::not_settings, file);
    if (shape == Shape::cut) fail(FileFault::cut_short, file);

    settings.tenses.on = read_switches<kTenseCount>(items[0], settings.tense_rest);
    // With no tense on, no question could be asked: every tense is practised.
    if (settings.tenses == TenseSet{.on = {}}) settings.tenses = TenseSet{};
    const auto options = read_switches<kOptionCount>(items[1], settings.option_rest);
    for (size_t i = 0; i < options.size(); ++i) kOptionSwitches[i].set(settings, options[i]);
    settings.praise_speed = praise_speed_near(number_value(items[2]));
}

std::string settings_text(const Settings& settings) {
    std::string tenses;
    for (Tense t : kTenses) tenses += switch_char(settings.tenses[t]);
    std::string options;
    for (const OptionSwitch& option : kOptionSwitches) options += switch_char(option.on(settings));
    return tenses + settings.tense_rest + "\r\n" + options + settings.option_rest + "\r\n" +
           number_text(settings.praise_speed) + "\r\n";
}

void save_settings(const Settings& settings, const std::filesystem::path& file) {
    std::string text = settings_text(settings);
    struct stat old {};
    bool exists = ::stat(file.c_str(), &old) == 0;
    if (!exists) {
        int error = errno;
        struct stat link {};
        // A link that leads nowhere: its file is gone, and no file is made at its end.
        if (error == ENOENT && ::lstat(file.c_str(), &link) == 0) fail(FileFault::not_found, file);
        if (error != ENOENT) fail(settings_write_fault(error), file);
    }
    if (exists && !S_ISREG(old.st_mode))
        fail(read_fault(S_ISDIR(old.st_mode) ? EISDIR : ENODEV), file);
    if (exists && !may_write(old)) fail(FileFault::permission_denied, file);
    if (exists) {
        const FileStart start = read_file_start(file, kSettingsFileLimit);
        if (start.error != 0) fail(read_fault(start.error), file);
        if (start.cut || !holds_settings(start.bytes)) fail(FileFault::not_settings, file);
    }

    // A link is followed, so the file it names is the one brought up to date.
    std::filesystem::path target = file;
    if (exists) {
        char* real = ::realpath(file.c_str(), nullptr);
        if (real == nullptr) fail(FileFault::not_found, file);
        target = real;
        std::free(real);
    }
    const int error =
        replace_file(target, text, exists ? &old : nullptr, {kSettingsFileLimit, holds_settings});
    if (error != 0) fail(settings_write_fault(error), file);
}
