#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace vufelor::cli {

// Every command speaks in one style on standard error:
//   vufelor-cli CMD: FILE: message      what went wrong with one input
//   vufelor-cli CMD: message            what went wrong with the command as a whole
//   vufelor-cli CMD: problem            a command line that is not understood, followed by
//   Try 'vufelor-cli CMD --help' ...    one hint line (UsageError)
// Messages are UTF-8; bytes of a file that are not (a Windows-1251 name, say) are shown as the
// Windows-1251 characters they are.

void FileError(std::string_view command, const QString& file, std::string_view message);
void CommandError(std::string_view command, std::string_view message);

// Prints the problem and the hint; returns ExitUsage.
int UsageError(std::string_view command, const QString& problem);

// Text a terminal can show: UTF-8 as it is, anything else read as Windows-1251.
std::string Readable(std::string_view bytes);

} // namespace vufelor::cli
