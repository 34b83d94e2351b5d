#include "calc/decimal_digits.h"
#include "calc/field_numbers.h"
#include "calc/utf8.h"

#include <cmath>
#include <cstdlib>

namespace vufelor {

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
    if (value == 0) {
        return "0";
    }

    const DecimalDigits rounded = RoundTo15Digits(std::fabs(value));
    std::string_view digits(rounded.digits.data(), rounded.digits.size());
    digits = digits.substr(0, digits.find_last_not_of('0') + 1);
    const int e = rounded.exponent; // value = 0.d1d2... × 10^e
    const std::string sep = Utf8(separator);

    std::string text = value < 0 ? "-" : "";
    if (e >= -3 && e <= 15) {
        if (e <= 0) {
            text += "0" + sep + std::string(static_cast<std::size_t>(-e), '0');
            text += digits;
        } else if (static_cast<int>(digits.size()) <= e) {
            text += digits;
            text += std::string(static_cast<std::size_t>(e) - digits.size(), '0');
        } else {
            text += digits.substr(0, static_cast<std::size_t>(e));
            text += sep;
            text += digits.substr(static_cast<std::size_t>(e));
        }
        return text;
    }

    text += digits.front();
    if (digits.size() > 1) {
        text += sep;
        text += digits.substr(1);
    }
    text += 'E';
    if (e - 1 < 0) {
        text += '-';
    }
    text += std::to_string(std::abs(e - 1));
    return text;
}

} // namespace vufelor
