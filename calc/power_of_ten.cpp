#include "calc/power_of_ten.h"

#include <charconv>
#include <limits>
#include <string>

namespace vufelor {

long double PowerOfTen(std::int64_t n) {
    constexpr std::int64_t ExactLimit = 27; // 5^27 still fits the 64-bit significand
    if (n <= ExactLimit) {
        long double power = 1;
        for (std::int64_t k = 0; k < n; ++k) {
            power *= 10;
        }
        return power;
    }
    constexpr std::int64_t BeyondExtendedRange = 5000;
    if (n >= BeyondExtendedRange) {
        return std::numeric_limits<long double>::infinity();
    }
    const std::string text = "1e" + std::to_string(n);
    long double power = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), power);
    if (result.ec == std::errc::result_out_of_range) {
        return std::numeric_limits<long double>::infinity();
    }
    return power;
}

} // namespace vufelor
