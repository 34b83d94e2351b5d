#include "files/file_number_text.h"

#include "calc/decimal_digits.h"
#include "calc/failure.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vufelor::files {
namespace {

constexpr std::size_t NumberWidth = 23;

constexpr std::string_view NanText = "Nan", PlusInfText = "+Inf", MinusInfText = "-Inf";

// A power of ten at or beyond this gives an infinity or a zero without a failure.
constexpr std::int64_t PowerLimit = 5120;

// Beyond these a non-zero mantissa of at most 64 digits cannot land in a double's range, so the
// outcome is known without computing it.
constexpr std::int64_t PowerAlwaysOverflows = 400;
constexpr std::int64_t PowerAlwaysZero = -500;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// 10^n for 0 <= n <= 500, by squaring: a few units in the last place of an extended value. Not
// the field conversion's correctly rounded power: the values that files give back come through
// this one, and must stay bit for bit what they have always been.
long double PowerOfTenBySquaring(std::int64_t n) {
    long double result = 1.0L;
    long double square = 10.0L;
    for (; n > 0; n /= 2) {
        if (n % 2 != 0) {
            result *= square;
        }
        square *= square;
    }
    return result;
}

[[noreturn]] void Overflow() {
    throw calc::Failure("Floating point overflow");
}

} // namespace

std::string FileNumberText(double value) {
    if (!std::isfinite(value)) {
        const std::string_view word = std::isnan(value) ? NanText
                                      : value < 0       ? MinusInfText
                                                        : PlusInfText;
        return std::string(NumberWidth - word.size(), ' ') + std::string(word);
    }

    // Sign, digit, point, 14 digits, E, exponent sign, 4 exponent digits.
    std::string text = " 0.00000000000000E+0000";
    if (std::signbit(value)) {
        text[0] = '-';
    }
    if (value != 0) {
        const calc::DecimalDigits rounded = calc::RoundTo15Digits(std::fabs(value));
        text[1] = rounded.digits[0];
        for (std::size_t i = 1; i < rounded.digits.size(); ++i) {
            text[2 + i] = rounded.digits[i];
        }
        int exponent = rounded.exponent - 1; // one digit before the point
        if (exponent < 0) {
            text[18] = '-';
            exponent = -exponent;
        }
        for (std::size_t i = 22; i >= 19; --i) {
            text[i] = static_cast<char>('0' + exponent % 10);
            exponent /= 10;
        }
    }
    return text;
}

bool IsNonFiniteFileText(std::string_view token) {
    return token == NanText || token == PlusInfText || token == MinusInfText;
}

std::optional<double> ReadFileNumber(std::string_view token) {
    std::size_t i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
        negative = token[i] == '-';
        ++i;
    }
    if (i == token.size()) {
        return std::nullopt; // a sign needs something after it
    }

    // The digits before and after the point as one whole number.
    long double mantissa = 0;
    std::int64_t fractionDigits = 0;
    for (; i < token.size() && IsDigit(token[i]); ++i) {
        mantissa = mantissa * 10 + (token[i] - '0');
    }
    if (i < token.size() && token[i] == '.') {
        for (++i; i < token.size() && IsDigit(token[i]); ++i) {
            mantissa = mantissa * 10 + (token[i] - '0');
            ++fractionDigits;
        }
    }

    std::int64_t exponent = 0;
    if (i < token.size() && (token[i] == 'E' || token[i] == 'e')) {
        ++i;
        bool exponentNegative = false;
        if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
            exponentNegative = token[i] == '-';
            ++i;
        }
        if (i == token.size() || !IsDigit(token[i])) {
            return std::nullopt; // the letter needs digits
        }
        for (; i < token.size() && IsDigit(token[i]); ++i) {
            exponent = std::min<std::int64_t>(exponent * 10 + (token[i] - '0'), 10 * PowerLimit);
        }
        if (exponentNegative) {
            exponent = -exponent;
        }
    }
    if (i != token.size()) {
        return std::nullopt;
    }

    const std::int64_t power = exponent - fractionDigits;
    const double sign = negative ? -1.0 : 1.0;
    if (power >= PowerLimit) {
        return sign * HUGE_VAL;
    }
    if (mantissa == 0 || power < PowerAlwaysZero) {
        return sign * 0.0;
    }
    if (power > PowerAlwaysOverflows) {
        Overflow();
    }
    const long double value = power >= 0 ? mantissa * PowerOfTenBySquaring(power)
                                         : mantissa / PowerOfTenBySquaring(-power);
    const double recorded = static_cast<double>(value);
    if (!std::isfinite(recorded)) {
        Overflow();
    }
    return sign * recorded;
}

} // namespace vufelor::files
