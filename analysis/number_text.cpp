/*
 * Turns doubles into text through std::to_chars, which ignores the C locale and writes a point;
 * the chosen separator replaces that point afterwards. WithUncertainty picks the decimal place
 * from the size of the uncertainty, prints the pair with Fixed, and goes back to Rounded where a
 * common place makes no sense.
 */
#include "analysis/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vufelor::analysis {

// The general format drops trailing zeros and changes to an exponent when the number needs more
// digits than allowed: 30.0 gives "30", and 5739.68 to two digits gives "5.7e+03".
std::string Rounded(double value, int significant, char separator) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::general, significant);
    std::string text(buffer, result.ptr);
    std::replace(text.begin(), text.end(), '.', separator);
    return text;
}

std::string Exact(double value) {
    char buffer[64];
    // With no format or precision given, to_chars picks the shortest round-trip form, which may be
    // an exponent: 100000 becomes "1e+05".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

namespace {

std::string Fixed(double value, int decimals, char separator) {
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string text(buffer, result.ptr);
    std::replace(text.begin(), text.end(), '.', separator);
    return text;
}

} // namespace

Shown WithUncertainty(double value, double uncertainty, char separator) {
    if (!std::isfinite(uncertainty))
        return {Rounded(value, 6, separator), ""};
    // Zero has to leave before the logarithm below, whose minus infinity could not be converted to
    // an int.
    if (!(uncertainty > 0))
        return {Rounded(value, 6, separator), "0"};
    // The place of the second significant digit. For 0.48 the logarithm is -0.32, its floor -1, so
    // two decimals: 42.1349 is shown as "42.13" with "0.48". For 480 the result is -1, meaning
    // tens.
    const int decimals = 1 - static_cast<int>(std::floor(std::log10(uncertainty)));
    // Thirteen or more decimals arise for an uncertainty below 1e-11. Such pairs, and huge
    // numbers, are shown by significant digits, so the two texts need not end at the same place.
    if (decimals > 12 || std::fabs(value) >= 1e15 || uncertainty >= 1e15)
        return {Rounded(value, 6, separator), Rounded(uncertainty, 2, separator)};
    if (decimals < 0) {
        // Both rounded to whole tens, hundreds...: 5740 and 480, not 5739.68 and 4.8e+02.
        const double unit = std::pow(10.0, -decimals);
        return {Fixed(std::round(value / unit) * unit, 0, separator),
                Fixed(std::round(uncertainty / unit) * unit, 0, separator)};
    }
    return {Fixed(value, decimals, separator), Fixed(uncertainty, decimals, separator)};
}

} // namespace vufelor::analysis
