#pragma once

#include <string>

namespace vufelor::analysis {

// A number for a reader, independent of the C locale: at most `significant` significant
// digits, the given decimal separator, "failed" never (callers mark failed values themselves).
std::string Rounded(double value, int significant, char separator = '.');

// Every digit needed to read the same double back, with a point: for JSON and CSV.
std::string Exact(double value);

} // namespace vufelor::analysis
