#include "cli_run.h"

namespace {

// Long enough for the slowest command (a sweep played through the sound card, or a build with
// the sanitizers); a run that hangs still ends its test well before ctest's own timeout.
constexpr int FinishMs = 120000;

} // namespace

StartedCli::StartedCli(const QStringList& arguments, const QProcessEnvironment& environment) {
    process_.setProcessEnvironment(environment);
    // The build says where it put the program (tests/CMakeLists.txt).
    process_.start(QStringLiteral(VUFELOR_CLI), arguments);
}

bool StartedCli::waitForStarted() {
    return process_.waitForStarted();
}

CliRun StartedCli::finish() {
    CliRun run;
    if (process_.waitForFinished(FinishMs) && process_.exitStatus() == QProcess::NormalExit) {
        run.status = process_.exitCode();
    } else if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished();
    }
    run.out = process_.readAllStandardOutput();
    run.err = process_.readAllStandardError();
    if (process_.error() == QProcess::FailedToStart) {
        // Said where a failed comparison shows it, rather than as an empty output.
        run.err += "vufelor-cli did not start: " + process_.errorString().toUtf8() + '\n';
    }
    return run;
}

CliRun RunCli(const QStringList& arguments, const QProcessEnvironment& environment) {
    return StartedCli(arguments, environment).finish();
}
