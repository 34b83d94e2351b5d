#pragma once

#include <string>

namespace vufelor::analysis {

// A number for a reader, independent of the C locale: at most `significant` significant
// digits, the given decimal separator, "failed" never (callers mark failed values themselves).
std::string Rounded(double value, int significant, char separator = '.');

// The shortest text that reads back as the same double ("30.1", not "30.099999999999998"), with
// a point: for JSON and CSV.
std::string Exact(double value);

// A value and its uncertainty as a reader expects them: the uncertainty to two significant
// digits and the value to the same decimal place ("42.13" and "0.029"). Falls back to six
// significant digits when the uncertainty is unknown, zero, or asks for an absurd place.
struct Shown {
    std::string value;
    std::string uncertainty; // empty when unknown
};
Shown WithUncertainty(double value, double uncertainty, char separator = '.');

} // namespace vufelor::analysis
