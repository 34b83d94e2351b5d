#include "ui/curve_offer.h"

#include "files/file_content.h"
#include "files/file_io.h"
#include "files/qt_path.h"
#include "ui/error_box.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace vufelor::ui {

std::optional<OpenKind> ConfirmOpenKind(QWidget* parent, const FileToOpen& chosen) {
    if (chosen.kind != OpenKind::ParameterFile) {
        return chosen.kind;
    }
    std::string bytes;
    try {
        bytes = files::ReadWholeFile(chosen.path);
    } catch (...) {
        return chosen.kind; // opening it says what is wrong, as it always has
    }
    if (files::JudgeFileContent(chosen.path, bytes) != files::FileContent::Curve) {
        return chosen.kind;
    }

    const QString name = QFileInfo(files::QtFromPath(chosen.path)).fileName();
    QMessageBox box(QMessageBox::Question,
                    ApplicationTitle(QCoreApplication::applicationFilePath()),
                    QStringLiteral("Файл «%1» — импедансная кривая, а не файл параметров: "
                                   "прочитанные как параметры, её числа стали бы бессмыслицей.\n\n"
                                   "Открыть его как кривую?")
                        .arg(name),
                    QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton* free = box.addButton(QStringLiteral("Кривая без груза"), QMessageBox::AcceptRole);
    QPushButton* loaded = box.addButton(QStringLiteral("Кривая с грузом"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    box.setDefaultButton(free);
    box.exec();
    if (box.clickedButton() == free) {
        return OpenKind::FreeAirCurve;
    }
    if (box.clickedButton() == loaded) {
        return OpenKind::LoadedCurve;
    }
    return std::nullopt;
}

} // namespace vufelor::ui
