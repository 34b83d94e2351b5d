#pragma once

// vufelor-cli run from a test as a user runs it: its arguments, its environment, and how it
// ended. Every test of the command line goes through here, so that they all find the program
// the same way and a hung or crashed run reads the same everywhere.
#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// How one run of vufelor-cli ended.
struct CliRun {
    int status = -1; // its exit code; -1 when it crashed, did not start or did not end in time
    QByteArray out;
    QByteArray err;

    // The messages as text, for comparing them with paths and translated words.
    QString errText() const { return QString::fromUtf8(err); }
};

// Runs vufelor-cli with the arguments and waits for it to end.
CliRun RunCli(const QStringList& arguments,
              const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// vufelor-cli started and left running, for a test that acts while it runs (takes the sound
// card away, say) before it waits for the end.
class StartedCli {
public:
    explicit StartedCli(const QStringList& arguments, const QProcessEnvironment& environment =
                                                          QProcessEnvironment::systemEnvironment());

    bool waitForStarted();
    // Waits for the end, as RunCli does.
    CliRun finish();

private:
    QProcess process_;
};
