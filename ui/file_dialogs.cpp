#include "ui/file_dialogs.h"

#include "exchange/export_formats.h"
#include "files/qt_path.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <string_view>
#include <vector>

namespace vufelor::ui {
namespace {

// The folder both dialogs start in: the user's documents at first, then the folder of the file
// last chosen in either. Not the working folder: started from the Start menu, that is the
// program's own folder (Program Files), full of its files and not the user's to write in. Kept
// for this run only, as the program keeps no settings. The dialogs are always given it, so that
// they do not start where Qt's own notes from an earlier run say.
QString& StartFolder() {
    static QString folder = [] {
        const QString documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // A fresh Linux account may have no ~/Documents yet; home is the next best place.
        return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
    }();
    return folder;
}

void RememberFolderOf(const QString& path) {
    StartFolder() = QFileInfo(path).absolutePath();
}

} // namespace

void RememberFolderOf(const std::string& path) {
    RememberFolderOf(QFile::decodeName(path.c_str()));
}

namespace {

// A model name as a file name: no folder separators or characters that file systems refuse.
QString AsFileName(const std::string& modelName) {
    QString name = QString::fromStdString(modelName).trimmed();
    for (QChar& c : name) {
        if (c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c)) {
            c = u'_';
        }
    }
    return name;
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

struct SaveFilter {
    QString filter; // as the dialog lists it
    QString suffix; // added to a name without one
    SaveType type;
    const exchange::ExportFormat* format;
};

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The parameter file stays first: the dialog starts with it, and it adds nothing to a name. The
// PDF report follows, then the export formats.
const std::vector<SaveFilter>& SaveFilters() {
    static const std::vector<SaveFilter> filters = [] {
        std::vector<SaveFilter> all = {
            {QStringLiteral("Файл параметров (*)"), QString(), SaveType::ParameterFile, nullptr},
            {QStringLiteral("Отчёт (*.pdf)"), QStringLiteral("pdf"), SaveType::Report, nullptr},
        };
        for (const exchange::ExportFormat& format : exchange::ExportFormats) {
            all.push_back({FromUtf8(format.dialogText), FromUtf8(format.extension),
                           SaveType::Export, &format});
        }
        return all;
    }();
    return filters;
}

const SaveFilter& FilterNamed(const QString& filter) {
    for (const SaveFilter& known : SaveFilters()) {
        if (filter == known.filter) {
            return known;
        }
    }
    return SaveFilters().front();
}

} // namespace

std::optional<FileToOpen> AskFileToOpen(QWidget* parent) {
    QString filter = OpenFilters().front();
    const QString path = QFileDialog::getOpenFileName(
        parent, QString(), StartFolder(), OpenFilters().join(QStringLiteral(";;")), &filter);
    if (path.isEmpty()) {
        return std::nullopt;
    }
    RememberFolderOf(path);
    const auto kind = static_cast<OpenKind>(std::max<qsizetype>(0, OpenFilters().indexOf(filter)));
    return FileToOpen{files::PathFromQt(path), kind};
}

std::optional<SaveChoice> AskFileToSave(QWidget* parent, const std::string& modelName) {
    QFileDialog dialog(parent, QString(), StartFolder());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QStringList filters;
    for (const SaveFilter& filter : SaveFilters()) {
        filters << filter.filter;
    }
    dialog.setNameFilters(filters);
    // The dialog adds the suffix itself, so that it asks about the name that will be written.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& f) {
        dialog.setDefaultSuffix(FilterNamed(f).suffix);
    });
    const QString proposed = AsFileName(modelName);
    if (!proposed.isEmpty()) {
        dialog.selectFile(proposed);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    const SaveFilter& chosen = FilterNamed(dialog.selectedNameFilter());
    QString path = dialog.selectedFiles().first();
    // A type chosen without the dialog's list (by a program driving it) set no default suffix.
    if (!chosen.suffix.isEmpty() && QFileInfo(path).suffix().isEmpty()) {
        path += QLatin1Char('.') + chosen.suffix;
    }
    RememberFolderOf(path);
    return SaveChoice{files::PathFromQt(path), chosen.type, chosen.format};
}

} // namespace vufelor::ui
