#include "cli/messages.h"

#include "cli/commands.h"
#include "files/model_name_bytes.h"

#include <cstdio>

namespace vufelor::cli {
namespace {

std::string Prefix(std::string_view command) {
    std::string prefix = "vufelor-cli";
    if (!command.empty()) {
        prefix.append(" ").append(command);
    }
    return prefix + ": ";
}

void ErrorLine(const std::string& line) {
    // Whatever a command has printed so far comes first, as it would on one terminal.
    std::fflush(stdout);
    std::fputs((line + "\n").c_str(), stderr);
}

} // namespace

std::string Readable(std::string_view bytes) {
    // The model name's own rule: UTF-8 when the bytes are UTF-8, Windows-1251 otherwise.
    return files::ModelNameFromFileBytes(bytes);
}

void FileError(std::string_view command, const QString& file, std::string_view message) {
    ErrorLine(Prefix(command) + file.toStdString() + ": " + Readable(message));
}

void CommandError(std::string_view command, std::string_view message) {
    ErrorLine(Prefix(command) + Readable(message));
}

int UsageError(std::string_view command, const QString& problem) {
    ErrorLine(Prefix(command) + problem.toStdString());
    std::string help = "vufelor-cli";
    if (!command.empty()) {
        help.append(" ").append(command);
    }
    ErrorLine("Try '" + help + " --help' for more information.");
    return ExitUsage;
}

} // namespace vufelor::cli
