#pragma once

#include <string>
#include <string_view>

namespace vufelor {

// The locale's decimal symbol, used by every field conversion. The window sets it at start
// and whenever the system's regional settings change.
inline char32_t DecimalSeparator = U'.';

// The separator for a locale's decimal symbol: a point unless the symbol is one character.
char32_t DecimalSeparatorFor(std::u32string_view localeSymbol);

// Field text -> number. Throws Failure("'<text>' is not a valid floating point value").
long double TextToNumber(std::string_view text, char32_t separator);
inline long double TextToNumber(std::string_view text) {
    return TextToNumber(text, DecimalSeparator);
}

// Number -> field text: general format, 15 significant digits.
std::string NumberToText(double value, char32_t separator);
inline std::string NumberToText(double value) {
    return NumberToText(value, DecimalSeparator);
}

} // namespace vufelor
