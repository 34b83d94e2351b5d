#pragma once
// Paths between Qt's strings and the file layer, for the Qt front ends. The file layer takes a
// path as the system names it: bytes in the locale's encoding on Linux, UTF-8 on Windows (where
// it widens them to UTF-16 itself). QFile::encodeName would give the ANSI code page on Windows,
// in which a Cyrillic folder name may not even exist.
#include <QFile>
#include <QString>

#include <string>

namespace vufelor::files {

inline std::string PathFromQt(const QString& path) {
#ifdef _WIN32
    return path.toStdString();
#else
    return QFile::encodeName(path).toStdString();
#endif
}

inline QString QtFromPath(const std::string& path) {
#ifdef _WIN32
    return QString::fromStdString(path);
#else
    return QFile::decodeName(QByteArray::fromStdString(path));
#endif
}

} // namespace vufelor::files
