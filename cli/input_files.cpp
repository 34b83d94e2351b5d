#include "cli/input_files.h"

#include "calc/failure.h"
#include "files/file_content.h"
#include "files/file_io.h"
#include "files/qt_path.h"

#include <QFileInfo>

namespace vufelor::cli {

std::string ReadInputFile(const QString& path) {
    if (QFileInfo(path).isDir())
        throw Failure("is a folder, not a file");
    return ReadWholeFile(files::PathFromQt(path));
}

std::string ReadParameterFileInput(const QString& path) {
    std::string bytes = ReadInputFile(path);
    switch (JudgeFileContent(files::PathFromQt(path), bytes)) {
    case FileContent::Curve:
        throw Failure(
            "is an impedance curve, not a parameter file; read it with 'vufelor-cli fit " +
            path.toStdString() + " --re OHMS'");
    case FileContent::NameOnly:
        throw Failure("holds no readings: a parameter file is a name line followed by one number "
                      "per line");
    case FileContent::ParameterFile:
        break;
    }
    return bytes;
}

} // namespace vufelor::cli
