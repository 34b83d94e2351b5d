// vufelor-cli report end to end: real files, the real program, its output parsed back.
#include "cli_run.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Splits CSV text into rows of fields (RFC 4180 quoting, CR LF line ends).
QList<QStringList> ParseCsv(const QString& text) {
    // One pass over the text, with quoted telling whether commas and line ends are data. The field
    // "Woofer ""6,5""" opens at its first quote, turns both doubled quotes into single ones, keeps
    // the comma and closes at the last quote, giving Woofer "6,5".
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Look ahead before closing: two quotes in a row inside a quoted field stand for one,
            // and the extra step of i keeps the second from being read as the closing quote.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            row << field;
            field.clear();
        } else if (c == u'\n') {
            row << field;
            rows << row;
            row.clear();
            field.clear();
        } else if (c != u'\r') {
            field += c;
        }
    }
    // A row is added when its line feed is read, so output without a final line end comes out one
    // row short and fails the row counts below.
    return rows;
}

} // namespace

class TestCliReport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void text();
    void json();
    void csv();
    void pdf();
    void driverWithoutWeight();
    void usage_data();
    void usage();
    void refusesWhatIsNoParameterFile_data();
    void refusesWhatIsNoParameterFile();

private:
    QString file(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    // The order matters to the tests. example, woofer and no_inductance are reported, in that
    // order, as drivers 0, 1 and 2 in JSON and as rows 1, 2 and 3 in CSV. bad and missing give no
    // entry but make the exit status 1.
    QStringList files() const {
        return {file("example.txt"), file("bad.txt"), file("woofer.txt"), file("missing.txt"),
                file("no_inductance.txt")};
    }

    QTemporaryDir dir_;
};

void TestCliReport::initTestCase() {
    QVERIFY(dir_.isValid());
    // After the name come Re, Fs, Rmax, diameter, Z1k, F1, F2, added mass and loaded resonance.
    // bad.txt stops after two numbers, and its second has a decimal comma.
    const QList<QPair<const char*, QByteArray>> contents = {
        // The worked example: Qms 4, Qes 4/3, Qts 1, Mms 10 g, and an air load above Mms.
        {"example.txt", "Example\r\n6\r\n40\r\n24\r\n2\r\n10\r\n30\r\n50\r\n30\r\n20\r\n"},
        {"bad.txt", "Bad\r\n6.2\r\n42,5\r\n"},
        // A model name that CSV has to quote.
        {"woofer.txt",
         "Woofer \"6,5\"\r\n6.2\r\n42\r\n48\r\n0.13\r\n7.5\r\n30.6\r\n57.7\r\n10\r\n33\r\n"},
        // Z below Re: the electrical step fails on L and marks Sd too.
        {"no_inductance.txt",
         "NoL\r\n6.2\r\n42\r\n48\r\n0.13\r\n6\r\n30.6\r\n57.7\r\n10\r\n33\r\n"},
    };
    for (const auto& [name, bytes] : contents) {
        QFile f(file(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A short write would leave a truncated parameter file and misleading failures later, so
        // the byte count is checked here.
        QCOMPARE(f.write(bytes), bytes.size());
    }
}

// A bad file gets the error box's text with its name; the others are still reported.
void TestCliReport::text() {
    const CliRun run = RunCli(QStringList{QStringLiteral("report")} + files());
    QCOMPARE(run.status, 1);
    QVERIFY2(run.errText().contains(file("bad.txt") + QStringLiteral(": Invalid numeric input.\n")),
             qPrintable(run.errText()));
    QVERIFY2(run.errText().contains(file("missing.txt") + QStringLiteral(": File not found.\n")),
             qPrintable(run.errText()));
    const QString out = QString::fromUtf8(run.out);
    QVERIFY(out.contains(file("example.txt") + QStringLiteral(": Example\n")));
    QVERIFY(out.contains(file("woofer.txt") + QStringLiteral(": Woofer \"6,5\"\n")));
    // The value has four decimals because the two digits of its uncertainty, 0.0087, end at the
    // fourth.
    QVERIFY(
        out.contains(QRegularExpression(QStringLiteral("\\n    Qms +4\\.0000 +\\+- 0\\.0087 "))));
    // This line comes from no_inductance.txt, whose Z of 6 lies below its Re of 6.2.
    QVERIFY(out.contains(QRegularExpression(QStringLiteral("\\n    L +failed"))));
    QVERIFY(out.contains(QStringLiteral("[ FAIL ] error   Mmd ")));
    // A severity beside a check that passed would read as a failure.
    QVERIFY(out.contains(QStringLiteral("[  ok  ]         Re < R12 < Rmax holds")));
    // Matches a passed or skipped check followed by one space and a lower-case word, which is
    // where a severity such as "error" stands on a failed line.
    QVERIFY(!out.contains(QRegularExpression(QStringLiteral("\\[  (ok|--)  \\] [a-z]"))));
    // Files that could not be read are named on standard error and leave no trace in the report
    // itself.
    QVERIFY(!out.contains(QStringLiteral("bad.txt")));
}

void TestCliReport::json() {
    const CliRun run =
        RunCli(QStringList{QStringLiteral("report"), QStringLiteral("--json")} + files());
    QCOMPARE(run.status, 1);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(run.out, &error);
    // Two of the five files fail, yet standard output must still be one valid JSON document, with
    // the messages kept out of it.
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    const QJsonObject root = document.object();
    QCOMPARE(root[QStringLiteral("format")].toString(), QStringLiteral("vufelor-report"));
    QCOMPARE(root[QStringLiteral("version")].toInt(), 1);
    QCOMPARE(root[QStringLiteral("units")][QStringLiteral("Vas")].toString(), QStringLiteral("L"));
    // No --resolution is given, so this is the default the report worked with.
    QCOMPARE(root[QStringLiteral("resolutions")][QStringLiteral("Fs")][QStringLiteral("amount")]
                 .toDouble(),
             0.1);

    const QJsonArray drivers = root[QStringLiteral("drivers")].toArray();
    QCOMPARE(drivers.size(), 3);
    const QJsonObject example = drivers[0].toObject();
    QCOMPARE(example[QStringLiteral("file")].toString(), file("example.txt"));
    QCOMPARE(example[QStringLiteral("model")].toString(), QStringLiteral("Example"));
    const QJsonObject results = example[QStringLiteral("results")].toObject();
    // QCOMPARE allows doubles a tiny relative difference, so the last bit of the printed number
    // does not matter.
    QCOMPARE(results[QStringLiteral("Qms")][QStringLiteral("value")].toDouble(), 4.0);
    QCOMPARE(results[QStringLiteral("Qts")][QStringLiteral("value")].toDouble(), 1.0);
    QCOMPARE(results[QStringLiteral("Mms")][QStringLiteral("value")].toDouble(), 10.0);
    QVERIFY(results[QStringLiteral("Qms")][QStringLiteral("uncertainty")].toDouble() > 0);
    QVERIFY(example[QStringLiteral("derived")][QStringLiteral("Bl")][QStringLiteral("value")]
                .toDouble() > 0);
    // Starts as false, so the test also fails if the report has no check with this id.
    bool mmdFailed = false;
    for (const QJsonValue check : example[QStringLiteral("checks")].toArray()) {
        if (check[QStringLiteral("id")] == QStringLiteral("mmd-positive")) {
            mmdFailed = check[QStringLiteral("status")] == QStringLiteral("failed");
        }
    }
    QVERIFY(mmdFailed);

    // The third reported driver is no_inductance.txt. Its L is marked as failed while Qms is still
    // a number: one failed result does not take the whole driver with it.
    const QJsonObject noL = drivers[2][QStringLiteral("results")].toObject();
    QVERIFY(noL[QStringLiteral("L")][QStringLiteral("failed")].toBool());
    QVERIFY(noL[QStringLiteral("Qms")][QStringLiteral("value")].isDouble());
}

void TestCliReport::csv() {
    const CliRun run =
        RunCli(QStringList{QStringLiteral("report"), QStringLiteral("--csv")} + files());
    QCOMPARE(run.status, 1);
    const QList<QStringList> rows = ParseCsv(QString::fromUtf8(run.out));
    QCOMPARE(rows.size(), 4); // one header, one row per good file
    QCOMPARE(rows[0].value(0), QStringLiteral("file"));
    QCOMPARE(rows[0].value(2), QStringLiteral("Re (ohm)"));
    // A failed result has to keep its empty field, or the columns after it would slip to the left.
    for (const QStringList& row : rows) {
        QCOMPARE(row.size(), rows[0].size());
    }
    QCOMPARE(rows[2].value(1), QStringLiteral("Woofer \"6,5\""));
    const qsizetype qms = rows[0].indexOf(QStringLiteral("Qms"));
    // indexOf gives -1 for a missing column, so the position is checked before it is used as an
    // index.
    QVERIFY(qms > 0);
    // The CSV holds the plain number for other programs to read, not the 4.0000 that the text
    // report pads to match its uncertainty.
    QCOMPARE(rows[1][qms], QStringLiteral("4"));
    QVERIFY(rows[1].last().contains(QStringLiteral("mmd-positive")));
    const qsizetype l = rows[0].indexOf(QStringLiteral("L (mH)"));
    QVERIFY(l > 0);
    QCOMPARE(rows[3][l], QString()); // failed: left empty
}

// One page per good file, a PDF that a PDF reader renders.
void TestCliReport::pdf() {
    const QString out = file("report.pdf");
    const CliRun run =
        RunCli(QStringList{QStringLiteral("report"), QStringLiteral("--pdf"), out} + files());
    QCOMPARE(run.status, 1);
    QVERIFY(run.out.isEmpty());
    QFile written(out);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.read(5) == "%PDF-");
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    // The checks above have already run by now; without the tool the page count and paper size go
    // unchecked and the slot is marked as skipped.
    if (pdfinfo.isEmpty()) {
        QSKIP("pdfinfo (poppler-utils) is not installed");
    }
    QProcess info;
    info.start(pdfinfo, {out});
    QVERIFY(info.waitForFinished(60000));
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Pages: +3\\n"))), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("pts (A4)")), qPrintable(text));
}

// The SB26ADC tweeter's curve (../shared/real-curves), fitted and saved as "vufelor-cli fit -o"
// saves it: no diameter, no weight. Its report gives the Q's and what follows from them, says
// why Cms, Mms and Vas are missing, and an export that needs Vas refuses in the same words.
void TestCliReport::driverWithoutWeight() {
    const QString curve = QStringLiteral(REAL_CURVES "/sb26adc-c000-4-baffle.zma");
    if (!QFile::exists(curve)) {
        QSKIP("the real curves are not beside the source tree (../shared/real-curves)");
    }
    const QString saved = file("sb26adc.txt");
    const CliRun fit = RunCli({"fit", curve, "--re", "3.2", "-o", saved});
    QVERIFY2(fit.status == 0, fit.err.constData());
    // The same phrase is looked for in the text report, the JSON note, the CSV notes and the
    // export's error, so a change of wording has to reach all four.
    const QString needsWeight = QStringLiteral("need a weight (or box) measurement");

    const CliRun text = RunCli({"report", saved});
    // Missing weight readings are a normal state of a driver, so the status is 0, unlike for a
    // file that cannot be read.
    QCOMPARE(text.status, 0);
    const QString out = QString::fromUtf8(text.out);
    for (const char* known : {"Qms", "Qes", "Qts", "EBP", "Res"}) {
        QVERIFY2(out.contains(QRegularExpression(QStringLiteral("\\n    %1 +[0-9]").arg(known))),
                 qPrintable(out));
    }
    for (const char* unknown : {"Cms", "Mms", "Vas", "Bl"}) {
        QVERIFY2(out.contains(
                     QRegularExpression(QStringLiteral("\\n    %1 +needs a weight").arg(unknown))),
                 qPrintable(out));
    }
    QVERIFY2(out.contains(QRegularExpression("\\n    AddedMass +not taken")), qPrintable(out));
    QVERIFY2(out.contains(needsWeight), qPrintable(out));
    // The text must not call a measurement that was not taken a failure. The JSON below does set
    // "failed" for Cms, and adds "needs" to give the reason.
    QVERIFY(!out.contains("failed"));

    const CliRun json = RunCli({"report", "--json", saved});
    QCOMPARE(json.status, 0);
    const QJsonObject driver =
        QJsonDocument::fromJson(json.out)["drivers"].toArray().first().toObject();
    const QJsonObject results = driver["results"].toObject();
    // The maker's typical Qts is 1.11, from one unit at a low level.
    const double qts = results["Qts"]["value"].toDouble();
    // A wide band around the typical figure: one real unit, fitted from its curve, need not match
    // it closely.
    QVERIFY2(qts > 0.8 && qts < 1.5, qPrintable(QString::number(qts)));
    QCOMPARE(results["Cms"]["needs"].toString(), QStringLiteral("weight"));
    QVERIFY(results["Cms"]["failed"].toBool());
    QVERIFY(driver["derived"]["EBP"]["value"].toDouble() > 0);
    QVERIFY(driver["note"].toString().contains(needsWeight));

    const CliRun csv = RunCli({"report", "--csv", saved});
    const QList<QStringList> rows = ParseCsv(QString::fromUtf8(csv.out));
    QCOMPARE(rows.size(), 2);
    // The pair of checks shows that the row still carries what is known, while the column that
    // needs a weight stays empty.
    QVERIFY(!rows[1][rows[0].indexOf("Qts")].isEmpty());
    QVERIFY(rows[1][rows[0].indexOf("Vas (L)")].isEmpty());
    QVERIFY(rows[1][rows[0].indexOf("notes")].contains(needsWeight));

    const QString qsp = file("sb26adc.qsp");
    const CliRun refused = RunCli({"export", "--format", "qspeakers", "-o", qsp, saved});
    QCOMPARE(refused.status, 1);
    QVERIFY2(refused.errText().contains(saved + ": Cms, Mms"), refused.err.constData());
    QVERIFY2(refused.errText().contains(needsWeight), refused.err.constData());
    // A refused export must not leave an empty or partial file behind. The JSON format can express
    // missing values, so the next export of the same driver succeeds.
    QVERIFY(!QFile::exists(qsp));
    const QString exported = file("sb26adc.json");
    const CliRun written = RunCli({"export", "--format", "json", "-o", exported, saved});
    QVERIFY2(written.status == 0, written.err.constData());
    QFile document(exported);
    QVERIFY(document.open(QIODevice::ReadOnly));
    QVERIFY(QJsonDocument::fromJson(document.readAll())["drivers"][0]["results"]["Qms"]["value"]
                .isDouble());

    const QString page = file("sb26adc.pdf");
    // A curve needs --pdf and a single parameter file, as the usage rows below show; this run
    // meets both conditions.
    const CliRun pdf = RunCli({"report", "--pdf", page, "--curve", curve, saved});
    QVERIFY2(pdf.status == 0, pdf.err.constData());
    QFile pageFile(page);
    QVERIFY(pageFile.open(QIODevice::ReadOnly));
    QVERIFY(pageFile.read(5) == "%PDF-");
}

// The files named a and b are not made by this test. A missing file would end with status 1, so a
// 2 shows that the options are judged before the files are read.
void TestCliReport::usage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::newRow("help") << QStringList{"report", "--help"} << 0;
    QTest::newRow("no file") << QStringList{"report"} << 2;
    QTest::newRow("unknown option") << QStringList{"report", "--xml", "a"} << 2;
    QTest::newRow("both formats") << QStringList{"report", "--json", "--csv", "a"} << 2;
    QTest::newRow("bad resolution") << QStringList{"report", "--resolution", "Fs=x", "a"} << 2;
    // Qms is calculated, not read from an instrument, so it has no resolution to set.
    QTest::newRow("unknown reading") << QStringList{"report", "--resolution", "Qms=1", "a"} << 2;
    QTest::newRow("curve without pdf") << QStringList{"report", "--curve", "c.zma", "a"} << 2;
    QTest::newRow("curve for two files")
        << QStringList{"report", "--pdf", "o.pdf", "--curve", "c.zma", "a", "b"} << 2;
}

void TestCliReport::usage() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    const CliRun run = RunCli(arguments);
    QCOMPARE(run.status, status);
    if (status == 0) {
        QVERIFY(run.out.contains("--resolution"));
    } else {
        QVERIFY(!run.err.isEmpty());
    }
}

void TestCliReport::refusesWhatIsNoParameterFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QByteArray points;
    // Forty lines with three columns, the second cycling from 6 to 12, look like a sweep with
    // frequency, magnitude and phase.
    for (int i = 0; i < 40; ++i) {
        points += QByteArray::number(10 + i) + " " + QByteArray::number(6 + i % 7) + " 12.5\r\n";
    }
    // The %1 stays in the text here, as the path is not known until the test has written the file.
    const QString curve =
        QStringLiteral("is an impedance curve, not a parameter file; read it with 'vufelor-cli fit "
                       "%1 --re OHMS'");
    QTest::newRow("zma") << "free.zma"
                         << "* a sweep\n" + points << curve;
    QTest::newRow("text export") << "free.txt"
                                 << "Freq\tMag\tPhase\n" + points << curve;
    QTest::newRow("a one-line note")
        << "note.txt" << QByteArray("my woofer\n")
        << "holds no readings: a parameter file is a name line followed by one number per line.";
    QTest::newRow("the PDF report")
        << "report.pdf" << QByteArray("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n")
        << "the file is not text (a PDF, a picture or another binary "
           "file): it is neither a curve nor a parameter file.";
}

// Reported as a driver, each would give nonsense (a curve's first numbers as Re, Fs and Rmax)
// or nothing at all, with exit status 0.
void TestCliReport::refusesWhatIsNoParameterFile() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QFile f(dir_.filePath(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // Closing flushes the bytes to disk; the command is another process and could otherwise see an
    // empty file.
    f.close();
    // The good file comes second, so its report also proves that the refusal does not end the run.
    const CliRun run = RunCli({QStringLiteral("report"), f.fileName(), file("example.txt")});
    QCOMPARE(run.status, 1);
    // Messages without a %1 are used as they are, because arg would warn about a missing place
    // marker. The path and message then go in together, so a percent sign in the path is not taken
    // for a marker.
    QCOMPARE(run.errText(),
             QStringLiteral("vufelor-cli report: %1: %2\n")
                 .arg(f.fileName(), message.contains(u'%') ? message.arg(f.fileName()) : message));
    // The report has to begin with the good file: nothing about the refused one may come before it
    // on standard output.
    QVERIFY(run.out.startsWith(file("example.txt").toUtf8() + ": Example\n"));
}

QTEST_GUILESS_MAIN(TestCliReport)
#include "tst_cli_report.moc"
