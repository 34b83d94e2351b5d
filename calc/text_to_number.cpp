#include "calc/failure.h"
#include "calc/field_numbers.h"
#include "calc/power_of_ten.h"
#include "calc/utf8.h"

#include <cmath>
#include <cstdint>

namespace vufelor {
namespace {

// The exponent's digits are taken only while the exponent read so far is below this.
constexpr int ExponentDigitsStop = 500;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

[[noreturn]] void Invalid(std::string_view text) {
    throw Failure("'" + std::string(text) + "' is not a valid floating point value");
}

} // namespace

long double TextToNumber(std::string_view text, char32_t separator) {
    const std::string sep = Utf8(separator);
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

    long double value = 0;
    bool mantissaSeen = false;
    std::int64_t fractionDigits = 0;
    const auto readDigits = [&](bool fraction) {
        while (i < text.size() && IsDigit(text[i])) {
            value = value * 10 + (text[i] - '0');
            mantissaSeen = true;
            fractionDigits += fraction ? 1 : 0;
            ++i;
        }
    };
    readDigits(false);
    if (text.substr(i).starts_with(sep)) {
        i += sep.size();
        mantissaSeen = true;
        readDigits(true);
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
            value *= PowerOfTen(power);
        } else if (power < 0) {
            value /= PowerOfTen(-power); // too small for the extended range reads as 0
        }
        if (!std::isfinite(value)) {
            Invalid(text);
        }
    }
    return negative ? -value : value;
}

} // namespace vufelor
