/*
 * Reads files named on the command line and turns unusable input into a Failure worded for the
 * user; the parameter file reader builds on the general one and then judges the bytes it got.
 */
#include "cli/input_files.h"

#include "calc/failure.h"
#include "files/file_content.h"
#include "files/file_io.h"
#include "files/qt_path.h"
#include "sweep/curve_error.h"

#include <QFileInfo>

namespace vufelor::cli {

std::string ReadInputFile(const QString& path) {
    if (QFileInfo(path).isDir()) {
        throw calc::Failure("is a folder, not a file");
    }
    return files::ReadWholeFile(files::PathFromQt(path));
}

std::string ReadParameterFileInput(const QString& path) {
    std::string bytes = ReadInputFile(path);
    switch (files::JudgeFileContent(files::PathFromQt(path), bytes)) {
    case files::FileContent::Curve:
        throw calc::Failure(
            "is an impedance curve, not a parameter file; read it with 'vufelor-cli fit " +
            path.toStdString() + " --re OHMS'");
    case files::FileContent::NotText:
        // Borrows the curve reader's own wording, so that both inputs describe a non-text file
        // alike.
        throw calc::Failure(sweep::CurveError(sweep::CurveProblem::NotText).what());
    case files::FileContent::NameOnly:
        throw calc::Failure(
            "holds no readings: a parameter file is a name line followed by one number "
            "per line");
    // This verdict lets the bytes through unchanged; the three above throw.
    case files::FileContent::ParameterFile:
        break;
    }
    return bytes;
}

} // namespace vufelor::cli
