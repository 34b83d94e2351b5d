#include "calc/power_of_ten.h"

#include <array>
#include <cstdlib>
#include <limits>
#include <string>

namespace vufelor::calc {

namespace {

constexpr std::int64_t ExactLimit = 27; // 5^27 still fits the 64-bit significand

// Every product here is exact, so the table holds the powers themselves. Looked up, not
// multiplied out: the field conversion asks for one on nearly every number.
constexpr std::array<long double, ExactLimit + 1> ExactPowers = [] {
    std::array<long double, ExactLimit + 1> powers{};
    long double power = 1;
    for (long double& entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}();

} // namespace

long double PowerOfTenCorrectlyRounded(std::int64_t n) {
    if (n <= ExactLimit) {
        return ExactPowers[static_cast<std::size_t>(n)];
    }
    constexpr std::int64_t BeyondExtendedRange = 5000;
    if (n >= BeyondExtendedRange) {
        return std::numeric_limits<long double>::infinity();
    }
    // strtold, not from_chars: mingw's from_chars into long double goes through a double and
    // loses 11 bits. The text has no decimal separator, so the C locale cannot change it.
    const std::string text = "1e" + std::to_string(n);
    const long double power = std::strtold(text.c_str(), nullptr);
    return power; // HUGE_VALL, which is infinity, past the range
}

} // namespace vufelor::calc
