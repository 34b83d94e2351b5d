#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vufelor::files {

// The characters of well-formed UTF-8 (no overlong forms, no surrogates, nothing past
// U+10FFFF), or nullopt.
std::optional<std::u32string> DecodeUtf8(std::string_view bytes);

std::string EncodeUtf8(std::u32string_view characters);

} // namespace vufelor::files
