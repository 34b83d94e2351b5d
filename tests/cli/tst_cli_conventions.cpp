// What every command of vufelor-cli shares: its help, its version, one style of messages, and
// running without a display.
#include "cli_run.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Skipping empty parts drops the empty piece after the final line feed. Blank lines inside the
// text vanish as well, so comparisons of these lists do not notice them.
QStringList Lines(const QByteArray& text) {
    return QString::fromUtf8(text).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

// The slots share one temporary folder and one good parameter file. Qt Test calls initTestCase
// before the other slots, and if it fails they are not run.
class TestCliConventions : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void help_data();
    void help();
    void version_data();
    void version();
    void usageErrorIsOneLineAndAHint_data();
    void usageErrorIsOneLineAndAHint();
    void fileErrorsNameTheCommandAndTheFile_data();
    void fileErrorsNameTheCommandAndTheFile();
    void windows1251IsShownAsText();
    void runsWhereTheDisplayCannotBeReached();

private:
    // Returns the full path even if the file cannot be opened; the trouble then shows up when a
    // command reads it. The file is closed on return, before a command is started on it.
    QString write(const char* name, const QByteArray& bytes) {
        QFile file(dir_.filePath(QString::fromLatin1(name)));
        if (file.open(QIODevice::WriteOnly)) {
            file.write(bytes);
        }
        return file.fileName();
    }

    QTemporaryDir dir_;
    QString example_;
};

void TestCliConventions::initTestCase() {
    QVERIFY(dir_.isValid());
    // A name line, then one number per line: Re 6, Fs 40, Rmax 24, diameter 0.13, Z1k 10, F1 30,
    // F2 50, added mass 10, loaded resonance 30. The order gives the numbers their meaning.
    example_ =
        write("example.txt", "Example\r\n6\r\n40\r\n24\r\n0.13\r\n10\r\n30\r\n50\r\n10\r\n30\r\n");
}

void TestCliConventions::help_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("report") << "report";
    QTest::newRow("fit") << "fit";
    QTest::newRow("export") << "export";
    QTest::newRow("measure") << "measure";
    QTest::newRow("devices") << "devices";
}

// The usage line names the command, not the program's path; Qt's own options are not listed.
void TestCliConventions::help() {
    QFETCH(QString, command);
    const CliRun run = RunCli({command, QStringLiteral("--help")});
    QCOMPARE(run.status, 0);
    const QString out = QString::fromUtf8(run.out);
    // The space after the command matters: it shows that the name ends there and that arguments
    // follow.
    QVERIFY2(out.startsWith(QStringLiteral("Usage: vufelor-cli %1 ").arg(command)),
             qPrintable(out));
    QVERIFY(!out.contains(QStringLiteral("--help-all")));
    // A separator right before the program name would mean that the path it was started by had
    // leaked into the text.
    QVERIFY(!out.contains(QDir::separator() + QStringLiteral("vufelor-cli")));
    QVERIFY(out.contains(QStringLiteral("--version")));
    QVERIFY(run.err.isEmpty());
}

void TestCliConventions::version_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("program") << QStringList{"--version"};
    QTest::newRow("report") << QStringList{"report", "--version"};
    QTest::newRow("fit") << QStringList{"fit", "--version"};
    QTest::newRow("export") << QStringList{"export", "--version"};
}

void TestCliConventions::version() {
    QFETCH(QStringList, arguments);
    const CliRun run = RunCli(arguments);
    QCOMPARE(run.status, 0);
    // VUFELOR_VERSION must be a string literal, since it is joined to its neighbours at compile
    // time. A command gives the same line as the program, without its own name.
    QCOMPARE(run.out, QByteArray("vufelor-cli " VUFELOR_VERSION "\n"));
}

void TestCliConventions::usageErrorIsOneLineAndAHint_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("hint");
    // Until a command is recognised the hint can point just to the program's help; after that it
    // names the command's own.
    const QString program = QStringLiteral("Try 'vufelor-cli --help' for more information.");
    const auto hint = [](const char* command) {
        return QStringLiteral("Try 'vufelor-cli %1 --help' for more information.").arg(command);
    };
    QTest::newRow("no command") << QStringList{} << "vufelor-cli: no command given" << program;
    QTest::newRow("unknown command")
        << QStringList{"reprt"} << "vufelor-cli: unknown command 'reprt'" << program;
    // EXAMPLE stands for the path of the good file, put in by the test. With a real file there,
    // the option is the one thing wrong.
    QTest::newRow("report, the dashes as typed")
        << QStringList{"report", "--jsn", "EXAMPLE"}
        << "vufelor-cli report: Unknown option '--jsn'." << hint("report");
    QTest::newRow("report, a short option")
        << QStringList{"report", "-j", "EXAMPLE"} << "vufelor-cli report: Unknown option '-j'."
        << hint("report");
    QTest::newRow("report, no file")
        << QStringList{"report", "--json"} << "vufelor-cli report: no parameter file given"
        << hint("report");
    QTest::newRow("report, a missing value")
        << QStringList{"report", "EXAMPLE", "--pdf"}
        << "vufelor-cli report: Missing value after '--pdf'." << hint("report");
    // Text that would be a number with a point gets advice and the corrected form, 6.05. Plain
    // words such as "six" below get the short message.
    QTest::newRow("fit, a decimal comma")
        << QStringList{"fit", "EXAMPLE", "--re", "6,05"}
        << "vufelor-cli fit: --re: '6,05' is not a number: the command line wants a point, as in "
           "6.05"
        << hint("fit");
    QTest::newRow("report, a resolution with a decimal comma")
        << QStringList{"report", "--resolution", "Fs=0,5", "EXAMPLE"}
        << "vufelor-cli report: --resolution: not a resolution: 'Fs=0,5' (the command line wants "
           "a point)"
        << hint("report");
    QTest::newRow("fit, not a number at all")
        << QStringList{"fit", "EXAMPLE", "--re", "six"}
        << "vufelor-cli fit: --re: 'six' is not a number" << hint("fit");
    QTest::newRow("export, no format")
        << QStringList{"export", "EXAMPLE"}
        << "vufelor-cli export: --format must be one of qspeakers|wdr|json|csv" << hint("export");
    QTest::newRow("export, unknown option")
        << QStringList{"export", "--format", "wdr", "--out", "x", "EXAMPLE"}
        << "vufelor-cli export: Unknown option '--out'." << hint("export");
    QTest::newRow("measure, a decimal comma")
        << QStringList{"measure", "--rref", "47,5", "-o", "x.zma"}
        << "vufelor-cli measure: --rref: '47,5' is not a number: the command line wants a point, "
           "as in 47.5"
        << hint("measure");
    QTest::newRow("devices, an argument")
        << QStringList{"devices", "x"} << "vufelor-cli devices: takes no arguments"
        << hint("devices");
}

// Not the whole help: the problem and where to find the help, and nothing on standard output.
void TestCliConventions::usageErrorIsOneLineAndAHint() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, problem);
    QFETCH(QString, hint);
    // The replacement works in place on this row's fetched copy of the arguments, and rows without
    // the placeholder pass through unchanged.
    const CliRun run = RunCli(arguments.replaceInStrings(QStringLiteral("EXAMPLE"), example_));
    // Status 2 means that the command line was wrong; a file that cannot be used gives 1, as the
    // file error test expects.
    QCOMPARE(run.status, 2);
    QCOMPARE(Lines(run.err), (QStringList{problem, hint}));
    QVERIFY(run.out.isEmpty());
}

void TestCliConventions::fileErrorsNameTheCommandAndTheFile_data() {
    QTest::addColumn<QStringList>("arguments");
    // Compared to the end of the line, so the full stop counts: report ends its message with one,
    // fit and export do not.
    QTest::addColumn<QString>("message");
    // A folder is not "access denied": the user may read it, it is simply no file.
    QTest::newRow("report, a folder") << QStringList{"report", "DIR"} << "is a folder, not a file.";
    QTest::newRow("fit, a folder")
        << QStringList{"fit", "DIR", "--re", "6"} << "is a folder, not a file";
    QTest::newRow("export, a folder")
        << QStringList{"export", "--format", "json", "DIR"} << "is a folder, not a file";
    QTest::newRow("report, missing") << QStringList{"report", "MISSING"} << "File not found.";
    QTest::newRow("fit, missing") << QStringList{"fit", "MISSING", "--re", "6"} << "File not found";
    QTest::newRow("export, missing")
        << QStringList{"export", "--format", "json", "MISSING"} << "File not found";
}

void TestCliConventions::fileErrorsNameTheCommandAndTheFile() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const QString folder = dir_.filePath(QStringLiteral("folder"));
    const QString missing = dir_.filePath(QStringLiteral("missing.txt"));
    // mkpath also succeeds when the folder is already there, so this can run again for each row.
    // Nothing creates missing.txt.
    QVERIFY(QDir().mkpath(folder));
    // A row uses one placeholder, DIR or MISSING, and this picks the path that its message has to
    // name.
    const QString path = arguments.contains(QStringLiteral("DIR")) ? folder : missing;
    arguments.replaceInStrings(QStringLiteral("DIR"), folder);
    arguments.replaceInStrings(QStringLiteral("MISSING"), missing);
    const CliRun run = RunCli(arguments);
    QCOMPARE(run.status, 1);
    QCOMPARE(
        Lines(run.err),
        QStringList{QStringLiteral("vufelor-cli %1: %2: %3").arg(arguments[0], path, message)});
}

// A curve edited on a Russian system: a word in Windows-1251 among its points reaches the
// message as the letters it holds, not as bytes a UTF-8 terminal cannot show. (Before the first
// point it would be a header, which the reader skips.)
void TestCliConventions::windows1251IsShownAsText() {
    const QByteArray title = QByteArray::fromHex("d7e0f1f2eef2e0"); // "Частота" in Windows-1251
    QByteArray curve;
    // Twenty good lines, "10 6.5" to "29 6.5", put the reader well inside the data before it meets
    // the word.
    for (int i = 0; i < 20; ++i) {
        curve += QByteArray::number(10 + i) + " 6.5\r\n";
    }
    curve += title + " 6.5\r\n";
    const QString path = write("cp1251.txt", curve);
    const CliRun run =
        RunCli({QStringLiteral("fit"), path, QStringLiteral("--re"), QStringLiteral("6")});
    QCOMPARE(run.status, 1);
    // Two checks are needed: the raw bytes must be gone, and the decoded word must be there in
    // their place.
    QVERIFY2(!run.err.contains(title), run.err.constData());
    QVERIFY2(QString::fromUtf8(run.err).contains(QStringLiteral("'Частота' is not a number")),
             run.err.constData());
}

// A DISPLAY naming a server that is not there, as over ssh without forwarding: text and PDF
// alike, since nothing is ever shown.
void TestCliConventions::runsWhereTheDisplayCannotBeReached() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":97531"));
    // With either of these variables left in place, Qt could pick another platform plugin or a
    // Wayland display, and the run would pass without meeting the unreachable server.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));

    const CliRun text = RunCli({QStringLiteral("report"), example_}, environment);
    QCOMPARE(text.status, 0);
    QVERIFY(text.out.contains("Example"));

    const QString pdf = dir_.filePath(QStringLiteral("example.pdf"));
    const CliRun page =
        RunCli({QStringLiteral("report"), QStringLiteral("--pdf"), pdf, example_}, environment);
    QCOMPARE(page.status, 0);
    QFile written(pdf);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.read(5), QByteArray("%PDF-"));
}

// Creates a QCoreApplication without a GUI, so the test program itself needs no display either.
QTEST_GUILESS_MAIN(TestCliConventions)
#include "tst_cli_conventions.moc"
