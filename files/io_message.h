#pragma once

#include <string>

namespace vufelor::files {

// The error box's text for a failed open, read, write or close, from the system's error
// number: "File not found", "Disk full", ... or "I/O error N".
std::string IoMessage(int error);

// Throws Failure(IoMessage(error)).
[[noreturn]] void ThrowIoFailure(int error);

} // namespace vufelor::files
