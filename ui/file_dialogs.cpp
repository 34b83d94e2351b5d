#include "ui/file_dialogs.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

namespace vufelor {
namespace {

std::optional<std::string> Chosen(const QString& path) {
    if (path.isEmpty())
        return std::nullopt;
    return QFile::encodeName(path).toStdString();
}

} // namespace

std::optional<std::string> AskFileToOpen(QWidget* parent) {
    return Chosen(QFileDialog::getOpenFileName(parent));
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
