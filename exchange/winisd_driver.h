#pragma once

#include "exchange/exported_driver.h"

#include <string>

namespace vufelor {

// A WinISD driver file (.wdr): a [Driver] section of Key=Value lines in SI units, CR LF line
// ends. The measured values are marked entered in its ParState, the derived ones calculated.
// Throws ExportRefused (NameNotAllowed) for a model name with anything but printable ASCII: the
// file has no declared encoding, and a line break would end the value.
std::string WinIsdDriver(const ExportedDriver& driver);

inline constexpr const char* WinIsdFormatName = "WinISD";

} // namespace vufelor
