#pragma once

// The tests answer Qt's own file dialog. On Windows Qt would show the system's dialog instead,
// which runs a loop of its own that no test can reach, so a test there would wait forever.
#include <QCoreApplication>

inline const bool kQtOwnFileDialog = [] {
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    return true;
}();
