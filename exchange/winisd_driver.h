#pragma once

#include "exchange/exported_driver.h"

#include <string>

namespace vufelor::exchange {

// A WinISD driver file (.wdr): a [Driver] section of Key=Value lines in SI units, CR LF line
// ends. The measured values are marked entered in its ParState, the derived ones calculated.
// The file has no declared encoding, and a line break would end a value, so the model name is
// written in printable ASCII (see LatinTransliteration). Throws ExportRefused (NameNotAllowed)
// when that leaves no letter or digit of a name that had other characters.
std::string WinIsdDriver(const ExportedDriver& driver);

inline constexpr const char* WinIsdFormatName = "WinISD";

} // namespace vufelor::exchange
