#pragma once

#include <QStringList>

namespace vufelor::cli {

// Exit statuses shared by every command.
inline constexpr int ExitSuccess = 0;
inline constexpr int ExitSomeInputFailed = 1; // the others were still handled
inline constexpr int ExitUsage = 2;

// Each command gets its own name followed by its arguments, as QCommandLineParser::process()
// expects them, and returns the exit status. Results go to standard output, messages to
// standard error. Numbers are written with a point, whatever the locale.
int Report(const QStringList& arguments);
int Fit(const QStringList& arguments);
int Export(const QStringList& arguments);
int Devices(const QStringList& arguments);
int Measure(const QStringList& arguments);

} // namespace vufelor::cli
