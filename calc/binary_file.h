#pragma once

#include <string_view>

namespace vufelor::calc {

// Whether a file's bytes are plainly no text at all: a PDF, a picture, a sound, an archive or a
// program. Both readers of the user's files (parameter files and impedance curves) refuse such a
// file before they read a line, so that a PDF chosen by mistake is not answered with a complaint
// about its 322nd line.
//
// The test is narrow on purpose: a parameter file's name line may hold any bytes (a name in
// Windows-1251 or a fuzzer's control characters), and a curve's header may be in a Windows code
// page, so neither invalid UTF-8 nor odd bytes in the first line make a file binary. What does,
// past the first line: a NUL byte, which no text in UTF-8 or a one-byte code page holds (a UTF-16
// text does; it is no file these readers read); or, after the signature a binary format starts
// with, a byte that is neither printable ASCII nor a line end. So what the program saves, a name
// line and lines of numbers, is never taken for binary, whatever the name.
bool IsPlainlyBinary(std::string_view bytes);

} // namespace vufelor::calc
