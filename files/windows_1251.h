#pragma once

#include <optional>

namespace vufelor::files {

// Windows-1251, the code page of the files written on Russian systems. Byte 0x98, which the
// code page leaves undefined, stands for U+0098 as Windows itself maps it, so that every byte
// has a character and every such character its byte.
char32_t Windows1251ToUnicode(unsigned char byte);
std::optional<unsigned char> UnicodeToWindows1251(char32_t character);

} // namespace vufelor::files
