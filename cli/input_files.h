#pragma once

#include <QString>

#include <string>

namespace vufelor::cli {

// A file named on the command line, whole. Throws Failure with the message for standard error:
// the I/O message, or that the name is a folder (which the system reports as "access denied").
std::string ReadInputFile(const QString& path);

// The same for a file given as a parameter file; also refuses one that plainly is not: an
// impedance curve (with the command that reads it), a file without a single number or one that is
// no text at all.
std::string ReadParameterFileInput(const QString& path);

} // namespace vufelor::cli
