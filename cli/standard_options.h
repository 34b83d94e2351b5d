#pragma once

#include <QCommandLineParser>
#include <QStringList>

#include <optional>
#include <string_view>

namespace vufelor::cli {

// "vufelor-cli 1.0.0".
QString VersionLine();

// A command's own options go into the parser first; then this adds -h/--help and --version
// (and no --help-all, which lists Qt's own options), parses, and answers what needs no command:
//   a command line that is not understood: one line and a hint on standard error, ExitUsage;
//   --help: the usage line "vufelor-cli COMMAND SYNOPSIS" and the options, ExitSuccess;
//   --version: the version line, ExitSuccess.
// Nothing when the command is to run.
std::optional<int> ParseCommandLine(QCommandLineParser& parser, const QStringList& arguments,
                                    std::string_view command, const QString& synopsis);

// A number on the command line, always with a point, whatever the locale; nothing when the text
// is not one (NumberProblem says why).
std::optional<double> CommandLineNumber(const QString& text);
// "'6,05' is not a number: the command line wants a point, as in 6.05".
QString NumberProblem(const QString& option, const QString& text);

} // namespace vufelor::cli
