#include "ui/file_dialogs.h"

#include <QFile>
#include <QFileDialog>

#include <iterator>

namespace vufelor {
namespace {

struct SaveFilter {
    const char* filter; // as the dialog lists it
    const char* suffix; // added to a name without one
    SaveType type;
};

// The parameter file stays first: the dialog starts with it, and it adds nothing to a name.
const SaveFilter SaveFilters[] = {
    {"Файл параметров (*)", "", SaveType::ParameterFile},
    {"QSpeakers (*.qsp)", "qsp", SaveType::QSpeakers},
    {"WinISD (*.wdr)", "wdr", SaveType::WinIsd},
};

const SaveFilter& FilterNamed(const QString& filter) {
    for (const SaveFilter& known : SaveFilters) {
        if (filter == QString::fromUtf8(known.filter))
            return known;
    }
    return SaveFilters[0];
}

std::string SystemPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace

std::optional<std::string> AskFileToOpen(QWidget* parent) {
    const QString path = QFileDialog::getOpenFileName(parent);
    if (path.isEmpty())
        return std::nullopt;
    return SystemPath(path);
}

std::optional<SaveChoice> AskFileToSave(QWidget* parent) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QStringList filters;
    for (const SaveFilter& filter : SaveFilters)
        filters << QString::fromUtf8(filter.filter);
    dialog.setNameFilters(filters);
    // The dialog adds the suffix itself, so that it asks about the name that will be written.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& f) {
        dialog.setDefaultSuffix(QString::fromUtf8(FilterNamed(f).suffix));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return SaveChoice{SystemPath(dialog.selectedFiles().first()),
                      FilterNamed(dialog.selectedNameFilter()).type};
}

} // namespace vufelor
