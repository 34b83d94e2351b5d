#include "calc/failure.h"
#include "calc/field_numbers.h"
#include "calc/power_of_ten.h"
#include "calc/utf8.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace vufelor::calc {
namespace {

// The exponent's digits are taken only while the exponent read so far is below this.
constexpr int ExponentDigitsStop = 500;

// The largest whole number w for which w × 10 + 9 still fits both a 64-bit integer and the
// significand of a long double, so that every step of the digit loop is exact.
constexpr std::uint64_t WholeDigitsLimit =
    ((std::numeric_limits<long double>::digits >= 64
          ? std::numeric_limits<std::uint64_t>::max()
          : (std::uint64_t{1} << std::numeric_limits<long double>::digits)) -
     9) /
    10;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

[[noreturn]] void Invalid(std::string_view text) {
    throw Failure("'" + std::string(text) + "' is not a valid floating point value");
}

} // namespace

long double TextToNumber(std::string_view text, char32_t separator) {
    // An ASCII separator, the usual case, is one byte and needs no string of its own.
    const std::string wideSep = separator < 0x80 ? std::string() : Utf8(separator);
    const char narrowSep = static_cast<char>(separator);
    const std::string_view sep = separator < 0x80 ? std::string_view(&narrowSep, 1) : wideSep;
    std::size_t i = 0;
    const auto skipSpaces = [&] {
        while (i < text.size() && text[i] == ' ') {
            ++i;
        }
    };

    skipSpaces();
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    // value × 10 + digit is exact in extended precision while the value is a whole number that
    // the significand holds, so those first digits are gathered faster in an integer; the
    // extended value takes over before the integer could leave that range.
    std::uint64_t whole = 0;
    bool wholeExact = true;
    long double value = 0;
    bool mantissaSeen = false;
    std::int64_t fractionDigits = 0;
    const auto readDigits = [&](bool fraction) {
        const std::size_t first = i;
        while (i < text.size() && IsDigit(text[i])) {
            const int digit = text[i] - '0';
            if (wholeExact && whole <= WholeDigitsLimit) {
                whole = whole * 10 + static_cast<std::uint64_t>(digit);
            } else {
                if (wholeExact) {
                    value = static_cast<long double>(whole);
                    wholeExact = false;
                }
                value = value * 10 + digit;
            }
            ++i;
        }
        mantissaSeen = mantissaSeen || i > first;
        fractionDigits += fraction ? static_cast<std::int64_t>(i - first) : 0;
    };
    readDigits(false);
    const bool atSeparator = sep.size() == 1 ? i < text.size() && text[i] == sep.front()
                                             : text.substr(i).starts_with(sep);
    if (atSeparator) {
        i += sep.size();
        mantissaSeen = true;
        readDigits(true);
    }
    if (wholeExact) {
        value = static_cast<long double>(whole);
    }
    if (!mantissaSeen || !std::isfinite(value)) {
        Invalid(text);
    }

    std::int64_t exponent = 0;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool exponentNegative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            exponentNegative = text[i] == '-';
            ++i;
        }
        while (i < text.size() && IsDigit(text[i]) && exponent < ExponentDigitsStop) {
            exponent = exponent * 10 + (text[i] - '0');
            ++i;
        }
        if (exponentNegative) {
            exponent = -exponent;
        }
    }

    skipSpaces();
    if (i != text.size()) {
        Invalid(text);
    }

    if (value != 0) {
        const std::int64_t power = exponent - fractionDigits;
        if (power > 0) {
            value *= PowerOfTenCorrectlyRounded(power);
        } else if (power < 0) {
            value /=
                PowerOfTenCorrectlyRounded(-power); // too small for the extended range reads as 0
        }
        if (!std::isfinite(value)) {
            Invalid(text);
        }
    }
    return negative ? -value : value;
}

} // namespace vufelor::calc
