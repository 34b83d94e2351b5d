#pragma once

#include <cstdint>

namespace vufelor::calc {

// 10^n in extended precision, n >= 0: exact up to 10^27, correctly rounded beyond, infinite
// past the extended range.
long double PowerOfTenCorrectlyRounded(std::int64_t n);

} // namespace vufelor::calc
