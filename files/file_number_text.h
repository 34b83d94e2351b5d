#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vufelor::files {

// The file's number text: always 23 characters and always a point, whatever the locale.
// " 1.20000000000000E+0001" for 12; "+Inf", "-Inf" and "Nan" right-aligned.
std::string FileNumberText(double value);

// True for the words FileNumberText writes for an infinity or a NaN.
bool IsNonFiniteFileText(std::string_view token);

// One number token of a file as a double, or nullopt when it is not a number text. A power of
// ten of 5120 or more gives an infinity and one of -5120 or less a zero; any other value beyond
// a double's range throws Failure("Floating point overflow").
std::optional<double> ReadFileNumber(std::string_view token);

} // namespace vufelor::files
