#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vufelor::calc {

// Numbers as the reports, the command line and the curve and driver files write them: always a
// point (or the separator asked for), whatever the C locale. The window's fields have a format
// of their own (NumberToText in field_numbers.h), and so has the parameter file
// (files/file_number_text.h).

// The shortest text that reads back as the same double ("30.1", not "30.099999999999998"), with
// an exponent where that is shorter: for JSON, CSV, .zma and messages.
std::string ExactText(double value);

// The same digits with no exponent for the sizes a driver's values have (10^-9 up to 10^15): the
// driver files of other programs, whose readers may know no exponent. Beyond these sizes it would
// only spell out long runs of zeros. Only finite values.
std::string ExactPlainText(double value);

// At most `significant` significant digits, an exponent where the general format takes one.
// significant from 1 to 17.
std::string SignificantText(double value, int significant, char separator = '.');

// "·10⁻⁷" (UTF-8): a power of ten as a reader writes it, after a mantissa.
std::string TimesPowerOfTen(int exponent);

// Exactly `decimals` digits after the separator (0 to 80), never an exponent.
std::string FixedText(double value, int decimals, char separator = '.');

// A value and its uncertainty as a reader expects them: the uncertainty to two significant
// digits and the value to the same decimal place ("42.13" and "0.029"). Falls back to six
// significant digits when the uncertainty is unknown, zero, or asks for an absurd place.
struct TextWithUncertainty {
    std::string value;
    std::string uncertainty; // empty when unknown
};
TextWithUncertainty WithUncertainty(double value, double uncertainty, char separator = '.');

// The whole text as one finite number written with a point, or nothing.
std::optional<double> NumberFromText(std::string_view text);

} // namespace vufelor::calc
