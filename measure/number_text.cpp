/*
 * Turns doubles into text and back with charconv, answering unreadable text with an empty
 * optional.
 */
#include "measure/number_text.h"

#include <charconv>
#include <cmath>

namespace vufelor::measure {

std::string NumberText(double value) {
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

std::optional<double> NumberFromText(std::string_view text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts "inf" and reads "1.5x" as 1.5, stopping at the x, hence the last two
    // tests.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace vufelor::measure
