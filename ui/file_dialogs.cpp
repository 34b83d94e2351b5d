#include "ui/file_dialogs.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace vufelor {
namespace {

std::optional<std::string> Chosen(const QString& path) {
    if (path.isEmpty())
        return std::nullopt;
    return QFile::encodeName(path).toStdString();
}

// In the order of OpenKind. Whether a curve was measured with the weight is the user's to say,
// and a file type of its own says it where the file is chosen: no question after the dialog,
// and the weighted curve cannot be mistaken for the free one by a file name.
const QStringList& OpenFilters() {
    static const QStringList filters = {
        QStringLiteral("Файл параметров (*)"),
        QStringLiteral("Импедансная кривая (*.zma *.txt)"),
        QStringLiteral("Импедансная кривая с грузом (*.zma *.txt)"),
    };
    return filters;
}

} // namespace

std::optional<FileToOpen> AskFileToOpen(QWidget* parent) {
    QString filter = OpenFilters().front();
    const std::optional<std::string> path = Chosen(QFileDialog::getOpenFileName(
        parent, QString(), QString(), OpenFilters().join(QStringLiteral(";;")), &filter));
    if (!path)
        return std::nullopt;
    const auto kind = static_cast<OpenKind>(std::max<qsizetype>(0, OpenFilters().indexOf(filter)));
    return FileToOpen{*path, kind};
}

std::optional<SaveTarget> AskSaveTarget(QWidget* parent) {
    // The first type shows every file and adds no suffix, as the dialog did with no types.
    const QString parameters = QStringLiteral("Файл параметров (*)");
    const QString report = QStringLiteral("Отчёт (*.pdf)");
    QString chosenType = parameters;
    QString path = QFileDialog::getSaveFileName(
        parent, QString(), QString(), parameters + QStringLiteral(";;") + report, &chosenType);
    if (path.isEmpty())
        return std::nullopt;
    if (chosenType != report)
        return SaveTarget{QFile::encodeName(path).toStdString(), SaveKind::ParameterFile};
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    return SaveTarget{QFile::encodeName(path).toStdString(), SaveKind::Report};
}

} // namespace vufelor
