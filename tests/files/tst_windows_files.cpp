// Reading and the atomic save through Windows' own calls: UTF-16 paths whatever the ANSI code
// page, a replace that is whole or nothing, and the same messages as on other systems.
#include "failure_of.h"

#include "files/file_io.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <windows.h>

using namespace vufelor::files;

namespace {

std::string Utf8(const QString& path) {
    return QDir::toNativeSeparators(path).toStdString();
}

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

QStringList Listing(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

} // namespace

class WindowsFiles : public QObject {
    Q_OBJECT

    QTemporaryDir temporary_;
    QString folder_; // a Cyrillic folder inside the temporary one

private slots:
    void init() {
        QVERIFY(temporary_.isValid());
        folder_ = temporary_.filePath(QStringLiteral("Динамики"));
        QDir(folder_).removeRecursively();
        QVERIFY(QDir().mkpath(folder_));
    }

    // A new file, then the same file replaced: the bytes come back exactly, Cyrillic names
    // and all, and nothing but the file is left in the folder.
    void savesAndReplacesUnderCyrillicNames() {
        const QString path = folder_ + QStringLiteral("/Вуфер 25 см.txt");
        const std::string first("Model\r\n6.2\r\n", 12);
        WriteWholeFile(Utf8(path), first);
        QCOMPARE(ReadWholeFile(Utf8(path)), first);

        const std::string second(std::string(200000, 'x') + "\r\nend");
        WriteWholeFile(Utf8(path), second);
        QCOMPARE(ReadWholeFile(Utf8(path)), second);
        QCOMPARE(Listing(folder_), QStringList{QStringLiteral("Вуфер 25 см.txt")});
    }

    void refusalsHaveTheMessagesOfOtherSystems_data() {
        QTest::addColumn<QString>("name"); // under the Cyrillic folder
        QTest::addColumn<bool>("write");
        QTest::addColumn<QString>("message");
        QTest::newRow("read a missing file") << "нет.txt" << false << "File not found";
        QTest::newRow("read in a missing folder") << "нет/x.txt" << false << "File not found";
        QTest::newRow("save in a missing folder") << "нет/x.txt" << true << "File not found";
        QTest::newRow("read under a file") << "file.txt/x.txt" << false << "Invalid filename";
        QTest::newRow("save under a file") << "file.txt/x.txt" << true << "Invalid filename";
        QTest::newRow("read a folder") << "folder" << false << "File access denied";
        QTest::newRow("save over a folder") << "folder" << true << "File access denied";
        QTest::newRow("save with a bad character") << "a?b.txt" << true << "Invalid filename";
        QTest::newRow("name too long") << QString(300, QChar(u'ж')) << true << "Invalid filename";
    }

    void refusalsHaveTheMessagesOfOtherSystems() {
        QFETCH(QString, name);
        QFETCH(bool, write);
        QFETCH(QString, message);
        QFile file(folder_ + QStringLiteral("/file.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(QDir(folder_).mkdir(QStringLiteral("folder")));
        const std::string path = Utf8(folder_ + u'/' + name);
        const QStringList before = Listing(folder_);
        QCOMPARE(FailureOf([&] {
                     if (write) {
                         WriteWholeFile(path, "bytes");
                     } else {
                         ReadWholeFile(path);
                     }
                 }),
                 message);
        QCOMPARE(Listing(folder_), before);
    }

    void refusesNamesThatAreNoUtf8() {
        QCOMPARE(FailureOf([&] { WriteWholeFile(Utf8(folder_) + std::string("\\a\0b", 4), "x"); }),
                 QStringLiteral("Invalid filename"));
        QCOMPARE(FailureOf([&] { ReadWholeFile(Utf8(folder_) + "\\\xC0\xAF.txt"); }),
                 QStringLiteral("Invalid filename"));
    }

    // A file that cannot be replaced keeps its old bytes, and no temporary file stays behind:
    // a read-only one, and one that another program holds open without sharing it.
    void aFileThatCannotBeReplacedKeepsItsBytes_data() {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("read-only") << true;
        QTest::newRow("held by another program") << false;
    }

    void aFileThatCannotBeReplacedKeepsItsBytes() {
        QFETCH(bool, readOnly);
        const QString path = folder_ + QStringLiteral("/старый.txt");
        WriteWholeFile(Utf8(path), "old bytes");
        const std::wstring wide = path.toStdWString();
        HANDLE held = INVALID_HANDLE_VALUE;
        if (readOnly) {
            QVERIFY(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY));
        } else {
            held = CreateFileW(wide.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
            QVERIFY(held != INVALID_HANDLE_VALUE);
        }
        const QString failure = FailureOf([&] { WriteWholeFile(Utf8(path), "new bytes"); });
        if (held != INVALID_HANDLE_VALUE) {
            CloseHandle(held);
        }
        SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
        QCOMPARE(failure, QStringLiteral("File access denied"));
        QCOMPARE(Bytes(path), QByteArray("old bytes"));
        QCOMPARE(Listing(folder_), QStringList{QStringLiteral("старый.txt")});
    }
};

QTEST_GUILESS_MAIN(WindowsFiles)
#include "tst_windows_files.moc"
