/*
 * Lays out a double as field text from the fifteen digits and exponent that RoundTo15Digits
 * supplies, in plain or scientific form. NaN, infinities and zero are answered first, because that
 * function takes only a finite magnitude above zero.
 */
#include "calc/decimal_digits.h"
#include "calc/field_numbers.h"
#include "calc/utf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vufelor::calc {

char32_t DecimalSeparatorFor(std::u32string_view localeSymbol) {
    return localeSymbol.size() == 1 ? localeSymbol.front() : U'.';
}

std::string NumberToText(double value, char32_t separator) {
    if (std::isnan(value)) {
        return "NAN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-INF" : "INF";
    }
    // Negative zero compares equal as well, so it shows no sign.
    if (value == 0) {
        return "0";
    }

    const DecimalDigits rounded = RoundTo15Digits(std::fabs(value));
    std::string_view digits(rounded.digits.data(), rounded.digits.size());
    // The first digit is not zero, so at least one digit remains.
    digits = digits.substr(0, digits.find_last_not_of('0') + 1);
    const int e = rounded.exponent; // value = 0.d1d2... × 10^e
    const std::string sep = Utf8(separator);

    // Built in place and copied out once: the longest text is 0, the separator, three zeros
    // and fifteen digits, or a scientific one with a three-digit exponent.
    char text[48];
    char* out = text;
    const auto put = [&](std::string_view part) { out = std::copy(part.begin(), part.end(), out); };
    if (value < 0) {
        *out++ = '-';
    }
    // 0.000123 is 0.123 × 10^-3 and stays plain; 0.00001234 has e = -4 and becomes 1.234E-5. At
    // the upper end 1e15 has e = 16 and becomes 1E15.
    if (e >= -3 && e <= 15) {
        if (e <= 0) {
            *out++ = '0';
            put(sep);
            out = std::fill_n(out, -e, '0');
            put(digits);
        } else if (static_cast<int>(digits.size()) <= e) {
            // 1200 arrives as "12" with e = 4, so two zeros restore its size.
            put(digits);
            out = std::fill_n(out, e - static_cast<int>(digits.size()), '0');
        } else {
            // 12.5 arrives as "125" with e = 2 and splits into "12" and "5".
            put(digits.substr(0, static_cast<std::size_t>(e)));
            put(sep);
            put(digits.substr(static_cast<std::size_t>(e)));
        }
        return std::string(text, out);
    }

    *out++ = digits.front();
    if (digits.size() > 1) {
        put(sep);
        put(digits.substr(1));
    }
    *out++ = 'E';
    // One digit now stands before the separator, so the exponent shown is e - 1. Its minus is
    // written here and its plus left out.
    if (e - 1 < 0) {
        *out++ = '-';
    }
    out = std::to_chars(out, text + sizeof text, std::abs(e - 1)).ptr;
    return std::string(text, out);
}

} // namespace vufelor::calc
