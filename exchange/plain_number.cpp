#include "exchange/plain_number.h"

#include <array>
#include <charconv>
#include <cmath>

namespace vufelor::exchange {

std::string PlainNumber(double value) {
    // Fixed notation keeps readers that know no exponent happy; beyond these sizes it would
    // only spell out long runs of zeros.
    const double size = std::fabs(value);
    const bool fixed = size == 0.0 || (size >= 1e-9 && size < 1e15);
    std::array<char, 64> text{};
    const auto written =
        std::to_chars(text.data(), text.data() + text.size(), value,
                      fixed ? std::chars_format::fixed : std::chars_format::scientific);
    return std::string(text.data(), written.ptr);
}

} // namespace vufelor::exchange
