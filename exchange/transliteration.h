#pragma once

#include <string>
#include <string_view>

namespace vufelor::exchange {

// The standard that Latin model names follow: Cyrillic letters as GOST 7.79-2000 system B
// (ISO 9:1995 with letter combinations in place of diacritics) spells them.
inline constexpr std::string_view TransliterationStandard = "GOST 7.79-2000 system B";

// A UTF-8 text in printable ASCII: printable ASCII kept, Cyrillic letters transliterated, other
// Latin letters without their diacritics, and every other character (a control character, a
// letter of another script) left out. A capital spelled with several Latin letters is
// capitalised like its word: "Ш" gives "Sh" in "Шар" and "SH" in "ШК".
std::string LatinTransliteration(std::string_view utf8);

} // namespace vufelor::exchange
