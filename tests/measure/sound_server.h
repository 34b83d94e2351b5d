#pragma once

// The private sound server that the ctest fixture starts (tests/measure/sound_server.sh): its
// folder, the environment its clients need, and why it is missing where it is.

#include <QFile>
#include <QProcessEnvironment>
#include <QString>

namespace sound_server {

inline QString Folder() {
    return QStringLiteral(SOUND_SERVER_FOLDER);
}

// Empty when the server runs.
inline QString Unavailable() {
    QFile reason(Folder() + "/unavailable");
    if (reason.open(QIODevice::ReadOnly)) {
        return QString::fromUtf8(reason.readAll()).trimmed();
    }
    if (!QFile::exists(Folder() + "/pid")) {
        return QStringLiteral("the sound server fixture did not run");
    }
    return {};
}

// The variables of FOLDER/env on top of this process' own.
inline QProcessEnvironment Environment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QFile file(Folder() + "/env");
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QByteArray assignment = line.mid(line.indexOf(' ') + 1);
            const qsizetype equals = assignment.indexOf('=');
            if (line.startsWith("export ") && equals > 0) {
                environment.insert(QString::fromUtf8(assignment.left(equals)),
                                   QString::fromUtf8(assignment.mid(equals + 1)));
            }
        }
    }
    return environment;
}

// Runs pactl against the server; true when it succeeded.
inline bool Pactl(const QStringList& arguments) {
    QProcess pactl;
    pactl.setProcessEnvironment(Environment());
    pactl.start(QStringLiteral("pactl"), arguments);
    return pactl.waitForFinished(10000) && pactl.exitStatus() == QProcess::NormalExit &&
           pactl.exitCode() == 0;
}

} // namespace sound_server
