#include "calc/decimal_digits.h"

#include <charconv>
#include <string>
#include <string_view>

namespace vufelor {
namespace {

// Writes the magnitude's leading 1 + precision significant digits, correctly rounded, into
// 'digits' and returns the decimal exponent of the first one.
int ScientificDigits(double magnitude, int precision, std::string& digits) {
    char text[1100]; // room for a double's exact expansion, at most 767 significant digits
    const auto result = std::to_chars(text, text + sizeof text, magnitude,
                                      std::chars_format::scientific, precision);
    const std::string_view written(text, static_cast<std::size_t>(result.ptr - text));
    const auto e = written.find('e');
    digits.clear();
    for (const char c : written.substr(0, e)) {
        if (c != '.') {
            digits.push_back(c);
        }
    }
    int exponent = 0;
    const auto exponentText = written.substr(e + 1);
    const char* begin = exponentText.data() + (exponentText.front() == '+' ? 1 : 0);
    std::from_chars(begin, exponentText.data() + exponentText.size(), exponent);
    return exponent;
}

} // namespace

DecimalDigits RoundTo15Digits(double magnitude) {
    // Sixteen exact leading digits decide the rounding. Twenty-one correctly rounded digits give
    // them unless the five after them came out as zeros, which a carry from below may have
    // produced; then the exact expansion settles it.
    std::string digits;
    int exponent = ScientificDigits(magnitude, 20, digits);
    if (digits.compare(16, 5, "00000") == 0) {
        exponent = ScientificDigits(magnitude, 800, digits);
    }

    DecimalDigits result{};
    result.exponent = exponent + 1;
    long long first15 = 0;
    for (int i = 0; i < 15; ++i) {
        first15 = first15 * 10 + (digits[i] - '0');
    }
    if (digits[15] >= '5') {
        ++first15;
        if (first15 == 1'000'000'000'000'000) {
            first15 /= 10;
            ++result.exponent;
        }
    }
    for (int i = 14; i >= 0; --i) {
        result.digits[i] = static_cast<char>('0' + first15 % 10);
        first15 /= 10;
    }
    return result;
}

} // namespace vufelor
