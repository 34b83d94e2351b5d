#include "ui/qt_translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstring>

namespace vufelor::ui {
namespace {

// Words of Qt's file dialog that its Russian translation lacks: Qt 6 moved the file types of
// folders and drives into a context of their own (QAbstractFileIconProvider) that qtbase_ru does
// not hold, so the dialog's type column showed "Folder" among Russian words.
struct MissingWord {
    const char* source;
    const char* russian;
};
constexpr MissingWord MissingWords[] = {
    {"Folder", "Папка"},   {"File Folder", "Папка с файлами"}, {"Drive", "Диск"},
    {"Shortcut", "Ярлык"}, {"Unknown", "Неизвестно"},
};

// Consulted before Qt's own translation (the last installed is asked first); for every other
// text it has nothing, and Qt's own answers.
class MissingQtWords : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                      int /*n*/) const override {
        if (context == nullptr || sourceText == nullptr ||
            std::strcmp(context, "QAbstractFileIconProvider") != 0) {
            return QString();
        }
        for (const MissingWord& word : MissingWords) {
            if (std::strcmp(sourceText, word.source) == 0) {
                return QString::fromUtf8(word.russian);
            }
        }
        return QString();
    }

    bool isEmpty() const override { return false; }
};

} // namespace

bool LoadQtTranslation(QCoreApplication& application) {
    // Owned by the application, which keeps it installed for its whole life.
    auto* translator = new QTranslator(&application);
    const QString folders[] = {
        QLibraryInfo::path(QLibraryInfo::TranslationsPath),
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
    };
    for (const QString& folder : folders) {
        // Tries each of the system's languages in turn ("ru_RU", then "ru").
        if (translator->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                             folder) &&
            QCoreApplication::installTranslator(translator)) {
            // Only where Qt's Russian is loaded: elsewhere the dialogs stay in one language.
            if (translator->language().startsWith(QLatin1String("ru"))) {
                QCoreApplication::installTranslator(new MissingQtWords(&application));
            }
            return true;
        }
    }
    delete translator;
    return false;
}

} // namespace vufelor::ui
