// Whether a file chosen as a parameter file plainly is something else: every form the reader
// takes stays a parameter file, curves and empty notes are told apart.
#include "files/file_content.h"
#include "files/parameter_file.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <string>

using vufelor::files::FileContent;

Q_DECLARE_METATYPE(FileContent)

namespace {

std::string Points(int count, const char* separator, bool phase) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += std::to_string(10 + i) + separator + "6." + std::to_string(i % 10);
        if (phase) {
            text += std::string(separator) + "-12.5";
        }
        text += "\r\n";
    }
    return text;
}

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestFileContent : public QObject {
    Q_OBJECT

private slots:
    void judged_data();
    void judged();
    void everyCorpusParameterFileStaysOne();
    void everyCorpusCurveIsACurve();
};

void TestFileContent::judged_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<FileContent>("content");

    const auto row = [](const char* tag, const char* name, const std::string& bytes,
                        FileContent content) {
        QTest::newRow(tag) << QString::fromUtf8(name) << QByteArray::fromStdString(bytes)
                           << content;
    };
    const std::string saved = "Woofer\r\n 6.20000000000000E+0000\r\n 4.20000000000000E+0001\r\n";
    row("saved file", "w.txt", saved, FileContent::ParameterFile);
    row("numbers with units", "w.txt", "W\n6.2 Ohm\n42 Hz\n48 Ohm\n0.13 m\n7 Ohm\n",
        FileContent::ParameterFile);
    row("name and three numbers", "w", "W\r\n6\r\n40\r\n24\r\n", FileContent::ParameterFile);
    // Still a parameter file, and the reader still says "Invalid numeric input" for it.
    row("decimal commas", "w.txt", "W\n6,2\n42,5\n48,1\n0,13\n7,5\n30,6\n57,7\n10\n33\n",
        FileContent::ParameterFile);
    row("a parameter file named .zma", "w.zma", saved, FileContent::ParameterFile);
    row("a word after the name", "w.txt", "W\nnothing\n", FileContent::ParameterFile);
    // A saved record of infinities whose name reads as a point: the name line alone is no curve.
    row("infinities under a numeric name", "w.zma",
        "1 0 62\r\n" + std::string(19, ' ') + "+Inf\r\n" + std::string(20, ' ') + "Nan\r\n",
        FileContent::ParameterFile);

    row("zma", "free.zma", "* Driver\n" + Points(40, " ", true), FileContent::Curve);
    row("zma of two points", "FREE.ZMA", Points(2, " ", true), FileContent::Curve);
    row("text export, tabs and a title", "free.txt",
        "Freq(Hz)\tMag(Ohm)\tPhase(Deg)\r\n" + Points(30, "\t", true), FileContent::Curve);
    row("no phase, semicolons", "free.txt", "# export\n" + Points(30, ";", false),
        FileContent::Curve);
    row("commas between points", "free.csv", Points(30, ",", true), FileContent::Curve);
    row("decimal commas, tabs", "free.txt",
        "10,5\t6,7\t12,5\n11,5\t6,8\t12,1\n12,5\t6,9\t11\n"
        "13,5\t7\t10\n14,5\t7,2\t9\n",
        FileContent::Curve);
    row("four points are not yet plainly a curve", "free.txt", Points(4, " ", true),
        FileContent::ParameterFile);

    // Binary files: a signature, or a NUL byte past the first line. The first line alone may hold
    // any bytes, a Windows-1251 name or a NUL included, and still be a parameter file or a curve.
    const std::string nul(1, '\0');
    row("our PDF report", "report.pdf",
        "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< /Length 9 >>\nstream\nx\x9C" + nul + "\n",
        FileContent::NotText);
    row("a PDF chosen as a curve, text for pages", "free.zma",
        "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n" + Points(30, " ", true), FileContent::NotText);
    row("a screenshot", "curve.png", "\x89PNG\r\n\x1a\n" + nul + nul + nul + "\rIHDR",
        FileContent::NotText);
    row("a recording", "free.wav", "RIFF$\x10" + nul + nul + "WAVEfmt ", FileContent::NotText);
    row("an office document", "driver.xlsx", "PK\x03\x04\x14" + nul + "\x06", FileContent::NotText);
    row("NUL among the points", "free.txt", Points(20, " ", true) + nul + Points(20, " ", true),
        FileContent::NotText);
    row("UTF-16 text", "free.txt",
        std::string("\xFF\xFE"
                    "1\0"
                    "0\0 \0"
                    "6\0\r\0\n\0"
                    "2\0",
                    16),
        FileContent::NotText);
    row("NUL in the name line only", "w.txt", "W" + nul + "x\r\n6\r\n40\r\n",
        FileContent::ParameterFile);
    row("Windows-1251 name", "w.txt", "\xC4\xE8\xED\xE0\xEC\xE8\xEA\r\n6\r\n40\r\n",
        FileContent::ParameterFile);
    // What a save writes stays a parameter file, whatever the model name.
    row("a model name that starts like a PDF", "w.txt", "%PDF-1.4 \xC4\r\n6\r\n40\r\n",
        FileContent::ParameterFile);

    row("empty", "w.txt", "", FileContent::NameOnly);
    row("a name line only", "w.txt", "just a line\n", FileContent::NameOnly);
    row("blank lines after the name", "w.txt", "W\r\n\r\n  \t\r\n", FileContent::NameOnly);
    row("Ctrl-Z before the numbers", "w.txt",
        "W\r\n\x1a"
        "6\r\n",
        FileContent::NameOnly);
}

void TestFileContent::judged() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(FileContent, content);
    QCOMPARE(vufelor::files::JudgeFileContent(name.toStdString(), bytes.toStdString()), content);
}

// The fuzzers' seeds hold every form of parameter file the reader was built for.
void TestFileContent::everyCorpusParameterFileStaysOne() {
    const QDir corpus(QStringLiteral(VUFELOR_CORPUS "/parameter_file"));
    const QStringList files = corpus.entryList(QDir::Files);
    QVERIFY(files.size() > 10);
    for (const QString& name : files) {
        const std::string bytes = Contents(corpus.filePath(name)).toStdString();
        const FileContent content = vufelor::files::JudgeFileContent(name.toStdString(), bytes);
        QVERIFY2(content != FileContent::Curve, qPrintable(name));
        // A file the reader takes without a number in it is one the window opens as all zero.
        if (content == FileContent::NameOnly) {
            QCOMPARE(vufelor::files::DecodeParameterFile(bytes).Re, 0.0);
        }
    }
}

void TestFileContent::everyCorpusCurveIsACurve() {
    const QDir corpus(QStringLiteral(VUFELOR_CORPUS "/curve"));
    const QStringList files = corpus.entryList(QDir::Files);
    QVERIFY(files.size() > 5);
    for (const QString& name : files) {
        const std::string bytes = Contents(corpus.filePath(name)).toStdString();
        QVERIFY2(vufelor::files::JudgeFileContent(name.toStdString(), bytes) == FileContent::Curve,
                 qPrintable(name));
    }
}

QTEST_APPLESS_MAIN(TestFileContent)
#include "tst_file_content.moc"
