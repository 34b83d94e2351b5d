/*
 * Formats doubles with std::to_chars and reads them with std::from_chars, which ignore the C
 * locale; another separator replaces the point only afterwards. WithUncertainty chooses between
 * the fixed and the significant form by the sizes of the value and its uncertainty.
 */
#include "calc/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vufelor::calc {
namespace {

std::string WithSeparator(std::string text, char separator) {
    std::replace(text.begin(), text.end(), '.', separator);
    return text;
}

} // namespace

std::string ExactText(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string ExactPlainText(double value) {
    const double size = std::fabs(value);
    // Zero needs its own test because it lies below the lower bound. The bounds also keep fixed
    // texts short: near 1e-9 a sign, "0.", eight zeros and 17 digits make 28 characters.
    const bool fixed = size == 0.0 || (size >= 1e-9 && size < 1e15);
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value,
                      fixed ? std::chars_format::fixed : std::chars_format::scientific);
    return std::string(buffer, result.ptr);
}

std::string SignificantText(double value, int significant, char separator) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::general, significant);
    return WithSeparator(std::string(buffer, result.ptr), separator);
}

std::string TimesPowerOfTen(int exponent) {
    static constexpr const char* Superscripts[] = {"⁰", "¹", "²", "³", "⁴",
                                                   "⁵", "⁶", "⁷", "⁸", "⁹"};
    std::string power = "·10";
    for (const char c : std::to_string(exponent)) {
        power += c == '-' ? "⁻" : Superscripts[c - '0'];
    }
    return power;
}

std::string FixedText(double value, int decimals, char separator) {
    // With 80 decimals the longest text is a sign, 309 digits, the point and the decimals: 391
    // characters.
    char buffer[400]; // room for 10^308 written out
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return WithSeparator(std::string(buffer, result.ptr), separator);
}

TextWithUncertainty WithUncertainty(double value, double uncertainty, char separator) {
    if (!std::isfinite(uncertainty)) {
        return {SignificantText(value, 6, separator), ""};
    }
    // Zero and negative uncertainties stop here, since the logarithm below needs a positive
    // number.
    if (!(uncertainty > 0)) {
        return {SignificantText(value, 6, separator), "0"};
    }
    // The place of the second significant digit: 0.029 has a floored logarithm of -2, hence 3
    // decimals; 4.8 gets 1 and 480 gets -1.
    const int decimals = 1 - static_cast<int>(std::floor(std::log10(uncertainty)));
    // More than 12 decimals means an uncertainty below about 1e-11.
    if (decimals > 12 || std::fabs(value) >= 1e15 || uncertainty >= 1e15) {
        return {SignificantText(value, 6, separator), SignificantText(uncertainty, 2, separator)};
    }
    if (decimals < 0) {
        // Both rounded to whole tens, hundreds...: 5740 and 480, not 5739.68 and 4.8e+02.
        const double unit = std::pow(10.0, -decimals);
        // For 12345 and 1600, decimals is -2 and unit 100, which gives 12300 and 1600.
        return {FixedText(std::round(value / unit) * unit, 0, separator),
                FixedText(std::round(uncertainty / unit) * unit, 0, separator)};
    }
    return {FixedText(value, decimals, separator), FixedText(uncertainty, decimals, separator)};
}

std::optional<double> NumberFromText(std::string_view text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text such as "30 Hz", and isfinite refuses "inf" and "nan",
    // which from_chars accepts. Empty text, a leading space or a plus sign is already an error.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

} // namespace vufelor::calc
