#include "base/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The shortest decimal digits that read back as `value` (a positive float), and the power
// of ten of the first: 0.0625 is "625" with -2. Found with the C library's own printing and
// reading rather than std::to_chars, whose float form would load the maths library into
// every start for this one call.
void shortest_digits(float value, std::string& digits, int& exponent) {
    char text[32];
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(text, sizeof text, "%.*e", precision - 1, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    const char* e = std::strchr(text, 'e');
    digits.clear();
    for (const char* c = text; c < e; ++c)
        if (*c != '.') digits += *c;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    exponent = std::atoi(e + 1);
}

}  // namespace

std::string number_text(double x) {
    float value = static_cast<float>(x);
    std::string text = value < 0 ? "-" : " ";
    value = std::fabs(value);
    if (std::isnan(value)) return text + "nan ";
    if (std::isinf(value)) return text + "inf ";
    if (value == 0) return text + "0 ";
    std::string digits;
    int exponent = 0;
    shortest_digits(value, digits, exponent);
    const int count = static_cast<int>(digits.size());
    // The fixed form, unless the scientific one is shorter (as the shortest form of
    // std::to_chars chooses), with no zero before the point of a value below one.
    std::string fixed;
    if (exponent >= count - 1) {
        // A whole number in the fixed form shows all its digits, as printf does.
        char whole[64];
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(value));
        fixed = whole;
    } else if (exponent >= 0) {
        fixed = digits.substr(0, static_cast<size_t>(exponent + 1)) + "." +
                digits.substr(static_cast<size_t>(exponent + 1));
    } else {
        fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    char power[16];
    std::snprintf(power, sizeof power, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    const std::string scientific =
        digits.substr(0, 1) + (count > 1 ? "." + digits.substr(1) : "") + power;
    std::string body = fixed.size() <= scientific.size() ? fixed : scientific;
    if (body.size() > 1 && body[0] == '0' && body[1] == '.') body.erase(0, 1);
    return text + body + " ";
}
