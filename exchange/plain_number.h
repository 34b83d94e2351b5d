#pragma once

#include <string>

namespace vufelor::exchange {

// A number as the driver files write it: a point whatever the locale, the fewest digits that
// read back as the same double, and no exponent for the sizes a driver's values have (10^-9 up
// to 10^15). Only finite values.
std::string PlainNumber(double value);

} // namespace vufelor::exchange
