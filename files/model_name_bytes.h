#pragma once

#include <string>
#include <string_view>

namespace vufelor::files {

// The name line's bytes for a model name given in UTF-8. Windows-1251 whenever it can hold the
// name and its bytes would not be taken for UTF-8 when read back; the name's own UTF-8
// otherwise. Throws Failure for a name that the line cannot hold: one with a line break or a
// byte 26, which end the line, or one that is not UTF-8 at all.
std::string ModelNameToFileBytes(std::string_view name);

// The model name, in UTF-8, of a name line's bytes: the bytes themselves when they are UTF-8
// with at least one byte of 128 or more, their Windows-1251 characters otherwise.
std::string ModelNameFromFileBytes(std::string_view bytes);

} // namespace vufelor::files
