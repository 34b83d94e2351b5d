#include "cli/commands.h"

#include <cstdio>

namespace vufelor::cli {

// Placeholder until the command is written: says so and fails.
int Export(const QStringList&) {
    std::fputs("vufelor-cli: the export command is not built yet\n", stderr);
    return ExitUsage;
}

} // namespace vufelor::cli
