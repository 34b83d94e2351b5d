#pragma once

#include <string>
#include <string_view>

namespace vufelor::report {

// A JSON string literal, quotes included. Bytes that are not UTF-8 (a file name can hold any)
// become U+FFFD, so the document always parses.
void AppendJsonString(std::string& out, std::string_view text);

// A JSON number, or null when the value is not finite.
void AppendJsonNumber(std::string& out, double value);

} // namespace vufelor::report
