/*
 * Settles whether a file is opened as a parameter file or as a curve. Both entry points judge the
 * file through Content: the one for a file named at start takes the answer as it is, the one for
 * the open dialog asks the user when a curve was about to be read as parameters.
 */
#include "ui/curve_offer.h"

#include "calc/failure.h"
#include "files/file_content.h"
#include "files/file_io.h"
#include "files/qt_path.h"
#include "ui/curve_messages.h"
#include "ui/error_box.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace vufelor::ui {

namespace {

// What the file plainly is; a parameter file when it cannot be read, as opening it then says
// what is wrong, as it always has. Throws Failure for a file that is no text.
files::FileContent Content(const std::string& path) {
    std::string bytes;
    try {
        bytes = files::ReadWholeFile(path);
    } catch (...) {
        return files::FileContent::ParameterFile;
    }
    const files::FileContent content = files::JudgeFileContent(path, bytes);
    // Thrown outside the try above, whose catch-all would otherwise turn this failure into
    // ParameterFile.
    if (content == files::FileContent::NotText) {
        throw calc::Failure(NotTextMessage);
    }
    return content;
}

} // namespace

OpenKind KindOfFileNamedAtStart(const std::string& path) {
    return Content(path) == files::FileContent::Curve ? OpenKind::FreeAirCurve
                                                      : OpenKind::ParameterFile;
}

std::optional<OpenKind> ConfirmOpenKind(QWidget* parent, const FileToOpen& chosen) {
    // The file is read only when the chosen kind is ParameterFile; a kind chosen as a curve is
    // returned without a look at the content.
    if (chosen.kind != OpenKind::ParameterFile ||
        Content(chosen.path) != files::FileContent::Curve) {
        return chosen.kind;
    }

    const QString name = QFileInfo(files::QtFromPath(chosen.path)).fileName();
    QMessageBox box(QMessageBox::Question, ProgramTitle(),
                    QStringLiteral("Файл «%1» — импедансная кривая, а не файл параметров: "
                                   "прочитанные как параметры, её числа стали бы бессмыслицей.\n\n"
                                   "Открыть его как кривую?")
                        .arg(name),
                    QMessageBox::NoButton, parent);
    // A file name may hold characters that Qt would take for markup; plain text shows them as they
    // are.
    box.setTextFormat(Qt::PlainText);
    QPushButton* free = box.addButton(QStringLiteral("Кривая без груза"), QMessageBox::AcceptRole);
    QPushButton* loaded = box.addButton(QStringLiteral("Кривая с грузом"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    box.setDefaultButton(free);
    box.exec();
    // Both curve buttons have AcceptRole, so only the pointer tells them apart. Cancelling falls
    // through to nullopt.
    if (box.clickedButton() == free) {
        return OpenKind::FreeAirCurve;
    }
    if (box.clickedButton() == loaded) {
        return OpenKind::LoadedCurve;
    }
    return std::nullopt;
}

} // namespace vufelor::ui
