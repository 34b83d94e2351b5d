#pragma once

#include <string>

namespace vufelor::calc {

// The UTF-8 bytes of one character.
std::string Utf8(char32_t c);

} // namespace vufelor::calc
