#include "calc/decimal_digits.h"

#include <algorithm>
#include <charconv>

namespace vufelor::calc {
namespace {

// Writes the magnitude's leading 1 + precision significant digits, correctly rounded, into
// 'digits' (room for 1 + precision) and returns the decimal exponent of the first one.
int ScientificDigits(double magnitude, int precision, char* digits) {
    char text[1100]; // room for a double's exact expansion, at most 767 significant digits
    const auto result = std::to_chars(text, text + sizeof text, magnitude,
                                      std::chars_format::scientific, precision);
    // d.ddd…e±xx
    char* const e = std::find(text, result.ptr, 'e');
    digits[0] = text[0];
    std::copy(text + 2, e, digits + 1);
    const char* exponentBegin = e + 1 + (e[1] == '+' ? 1 : 0);
    int exponent = 0;
    std::from_chars(exponentBegin, result.ptr, exponent);
    return exponent;
}

} // namespace

DecimalDigits RoundTo15Digits(double magnitude) {
    // Sixteen exact leading digits decide the rounding; twenty-one correctly rounded digits give
    // them. A carry from below can reach them only through a run of nines that the rounding
    // turned into the five zeros after them. Where that carry ran past the 16th digit, the
    // 15-digit result is the same either way. Where it stopped at the 16th digit, it may have
    // made a 4 into the 5 that decides the rounding: then the exact expansion settles it.
    constexpr int Precision = 20;
    char digits[Precision + 1];
    int exponent = ScientificDigits(magnitude, Precision, digits);
    if (digits[15] == '5' &&
        std::all_of(digits + 16, digits + 21, [](char c) { return c == '0'; })) {
        constexpr int ExactPrecision = 800;
        char exact[ExactPrecision + 1];
        exponent = ScientificDigits(magnitude, ExactPrecision, exact);
        std::copy(exact, exact + 16, digits);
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

} // namespace vufelor::calc
