#pragma once

#include <string>
#include <string_view>

namespace vufelor::calc {

// The separator for a locale's decimal symbol: a point unless the symbol is one character.
char32_t DecimalSeparatorFor(std::u32string_view localeSymbol);

// Field text -> number. Throws Failure("'<text>' is not a valid floating point value").
long double TextToNumber(std::string_view text, char32_t separator);

// Number -> field text: general format, 15 significant digits.
std::string NumberToText(double value, char32_t separator);

} // namespace vufelor::calc
