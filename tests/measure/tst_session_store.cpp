// The session's through calibration on disk: where it is kept (the login session's runtime
// folder on Linux, the user's temporary folder on Windows, whatever letters their paths hold),
// and that it comes back as it was saved.
#include "measure/session_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace vufelor;

namespace {

measure::Through Sample() {
    measure::Through through;
    through.sampleRate = 48000;
    through.device = "Звуковая карта|Line Out";
    through.transfer.frequency = {20, 200, 2000, 20000};
    through.transfer.ratio = {{1.05, -0.01}, {1.04, 0.0}, {1.02, 0.003}, {0.97, 0.04}};
    return through;
}

} // namespace

class TestSessionStore : public QObject {
    Q_OBJECT

private slots:
    void keptInTheUsersOwnFolder();
};

// The folder is named in Cyrillic, as a user's own folder often is: its path must reach the
// system whole, not through an 8-bit code page.
void TestSessionStore::keptInTheUsersOwnFolder() {
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString folder = root.filePath(QStringLiteral("сеанс пользователя"));
    QVERIFY(QDir().mkpath(folder));
#ifdef Q_OS_WIN
    // The wide environment: qputenv would pass the name through the 8-bit code page.
    const QString native = QDir::toNativeSeparators(folder);
    for (const wchar_t* name : {L"TMP", L"TEMP"})
        QVERIFY(SetEnvironmentVariableW(name, reinterpret_cast<const wchar_t*>(native.utf16())));
#else
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
#endif
    const std::string path = measure::SessionCalibrationPath();
    QCOMPARE(QDir::cleanPath(QString::fromStdString(path)),
             QDir::cleanPath(folder + "/vufelor-through.cal"));

    QVERIFY(!measure::LoadThrough(path)); // none taken yet
    const measure::Through saved = Sample();
    measure::SaveThrough(path, saved);
    QVERIFY(QFile::exists(folder + "/vufelor-through.cal"));
    const std::optional<measure::Through> loaded = measure::LoadThrough(path);
    QVERIFY(loaded);
    QCOMPARE(loaded->sampleRate, saved.sampleRate);
    QCOMPARE(loaded->device, saved.device);
    QCOMPARE(loaded->transfer.frequency, saved.transfer.frequency);
    QCOMPARE(loaded->transfer.ratio.size(), saved.transfer.ratio.size());
    for (std::size_t i = 0; i < saved.transfer.ratio.size(); ++i) {
        QCOMPARE(loaded->transfer.ratio[i], saved.transfer.ratio[i]);
    }
}

QTEST_GUILESS_MAIN(TestSessionStore)
#include "tst_session_store.moc"
