#include "cli/commands.h"

#include <cstdio>

namespace vufelor::cli {

// Placeholder until the command is written: says so and fails.
int Report(const QStringList&) {
    std::fputs("vufelor-cli: the report command is not built yet\n", stderr);
    return ExitUsage;
}

} // namespace vufelor::cli
