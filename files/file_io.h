#pragma once

#include <string>
#include <string_view>

namespace vufelor::files {

// Paths are the system's bytes (UTF-8 on Linux). Both throw Failure with the I/O message.

std::string ReadWholeFile(const std::string& path);

// Gives the file these bytes and nothing else. A regular file (new or old) is replaced whole or
// not at all: a failure leaves an old file as it was. A device or a pipe is written in place.
void WriteWholeFile(const std::string& path, std::string_view bytes);

} // namespace vufelor::files
