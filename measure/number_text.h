#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vufelor::measure {

// Numbers in files and messages: a point whatever the locale, the shortest text that reads
// back to the same double.
std::string NumberText(double value);

// The whole text as one finite number, or nothing.
std::optional<double> NumberFromText(std::string_view text);

} // namespace vufelor::measure
