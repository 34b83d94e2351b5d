// The standard dialogs speak the system's language: Qt's own translation is loaded as the
// program loads it. Run under a Russian locale (and once under C.UTF-8, where they stay English).
#include "ui/form1.h"
#include "ui/qt_translation.h"

#include "dialog_answers.h"

#include <QAbstractFileIconProvider>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QtTest>

namespace {

// What the save dialog shows: its buttons and the labels of its fields.
struct DialogTexts {
    QString accept, reject, fileName, fileType;
};

Answer ReadAndCancel(DialogTexts& texts) {
    return [&texts](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        auto* buttons = dialog ? dialog->findChild<QDialogButtonBox*>() : nullptr;
        if (buttons == nullptr) {
            return false;
        }
        texts.accept = buttons->button(QDialogButtonBox::Save)
                           ? buttons->button(QDialogButtonBox::Save)->text()
                           : QString();
        texts.reject = buttons->button(QDialogButtonBox::Cancel)
                           ? buttons->button(QDialogButtonBox::Cancel)->text()
                           : QString();
        if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("fileNameLabel"))) {
            texts.fileName = label->text();
        }
        if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("fileTypeLabel"))) {
            texts.fileType = label->text();
        }
        QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        return true;
    };
}

bool RussianSystem() {
    return QLocale::system().language() == QLocale::Russian;
}

} // namespace

class TestQtTranslation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void saveDialogSpeaksTheSystemsLanguage();
    void aFoldersTypeSpeaksTheSystemsLanguage();

private:
    bool loaded_ = false;
};

void TestQtTranslation::initTestCase() {
    loaded_ = vufelor::ui::LoadQtTranslation(*QCoreApplication::instance());
    // The Russian run needs Debian's qt6-translations-l10n, which scripts/setup installs.
    QCOMPARE(loaded_, RussianSystem());
}

void TestQtTranslation::saveDialogSpeaksTheSystemsLanguage() {
    TForm1 form;
    form.show();
    DialogTexts texts;
    QCOMPARE(ClickAnswering(form.controls().Button7, {ReadAndCancel(texts)}), 0);
    const auto plain = [](QString text) { return text.remove(u'&'); };
    if (RussianSystem()) {
        QCOMPARE(plain(texts.accept), QStringLiteral("Сохранить"));
        QCOMPARE(plain(texts.reject), QStringLiteral("Отмена"));
        QCOMPARE(plain(texts.fileName), QStringLiteral("Имя файла:"));
        QCOMPARE(plain(texts.fileType), QStringLiteral("Типы файлов:"));
    } else {
        QCOMPARE(plain(texts.accept), QStringLiteral("Save"));
        QCOMPARE(plain(texts.reject), QStringLiteral("Cancel"));
    }
}

// The file dialog's type column asks the icon provider, whose words Qt's own Russian lacks.
void TestQtTranslation::aFoldersTypeSpeaksTheSystemsLanguage() {
    const QAbstractFileIconProvider provider;
    const QString folder = provider.type(QFileInfo(QDir::tempPath()));
    // Windows asks its shell, which has words of its own («Папка с файлами», "File folder").
    const QString word = RussianSystem() ? QStringLiteral("Папка") : QStringLiteral("Folder");
#ifdef Q_OS_WIN
    QVERIFY2(folder.contains(word, Qt::CaseInsensitive), qPrintable(folder));
#else
    QCOMPARE(folder, word);
#endif
}

QTEST_MAIN(TestQtTranslation)
#include "tst_qt_translation.moc"
