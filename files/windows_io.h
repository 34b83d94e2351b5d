#pragma once

#include <string>
#include <windows.h>

namespace vufelor::files {

// The program's paths are UTF-8 on every system; Windows takes them as UTF-16, so a Cyrillic
// folder works whatever the ANSI code page is. Throws Failure("Invalid filename") for bytes
// that are not UTF-8 or hold a NUL.
std::wstring WidePath(const std::string& utf8Path);

// Throws Failure with the message that the same failure gives on other systems. Windows says
// "path not found" both for a missing folder and for a file standing where a folder should be;
// given the path, the two get their own messages, as elsewhere.
[[noreturn]] void ThrowWindowsIoFailure(DWORD error, const std::wstring& path = {});

} // namespace vufelor::files
