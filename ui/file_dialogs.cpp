#include "ui/file_dialogs.h"

#include <QFile>
#include <QFileDialog>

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

std::optional<std::string> AskFileToSave(QWidget* parent) {
    return Chosen(QFileDialog::getSaveFileName(parent));
}

} // namespace vufelor
