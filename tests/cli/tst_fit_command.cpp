// vufelor-cli fit: its output, the parameter file it writes (which "Открыть" reads), its
// pictures and its refusals.
#include "cli_run.h"
#include "files/parameter_file.h"
#include "sweep/driver_model.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

namespace {

std::string Number(double value) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// A driver of Re 6.1 ohm, Qms 2.59, Qes 0.44, L 0.48 mH as a .zma, 10 Hz to 20 kHz.
QByteArray Zma(double fs, double qms) {
    const auto model = vufelor::sweep::ModelFromParameters(6.1, fs, qms, 0.44 * qms / 2.59, 0.48);
    std::string text = "* simulated\n";
    for (int i = 0; i <= 330; ++i) {
        const double f = 10 * std::pow(10.0, i / 100.0);
        const auto z = vufelor::sweep::Impedance(model, f);
        text += Number(f) + " " + Number(std::abs(z)) + " " +
                Number(std::arg(z) * 180 / std::numbers::pi) + "\n";
    }
    return QByteArray::fromStdString(text);
}

CliRun RunFit(const QStringList& arguments) {
    return RunCli(QStringList{"fit"} + arguments);
}

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestFitCommand : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void writesTheParameterFileAndThePictures();
    void writesWithoutWeightOrDiameter();
    void showsWhatTheCoilModelMoves();
    void namesACoilElementThatRanOff();
    void refusesAPoorFit();
    void refuses_data();
    void refuses();

private:
    QString write(const char* name, const QByteArray& bytes) {
        QFile file(dir_.filePath(name));
        if (file.open(QIODevice::WriteOnly)) {
            file.write(bytes);
        }
        return file.fileName();
    }

    QTemporaryDir dir_;
    QString free_, loaded_;
};

void TestFitCommand::initTestCase() {
    free_ = write("free.zma", Zma(37.0, 2.59));
    // Twice the moving mass with the 20 g weight: Fs/√2.
    loaded_ = write("loaded.zma", Zma(37.0 / std::sqrt(2.0), 2.59 * std::sqrt(2.0)));
}

void TestFitCommand::writesTheParameterFileAndThePictures() {
    const QString file = dir_.filePath("driver.txt");
    const QString png = dir_.filePath("fit.png");
    const CliRun run = RunFit({free_, "--re", "6.1", "--loaded", loaded_, "--mass", "20",
                               "--diameter", "0.13", "--plot", png, "-o", file});
    QVERIFY2(run.status == 0, run.err.constData());
    QVERIFY2(run.out.contains("Fs    37 Hz"), run.out.constData()); // exact on the model's curve
    QVERIFY(run.out.contains("Qms   2.59  +/-"));
    QVERIFY(run.out.contains("Re    6.1 ohm (held)"));
    QVERIFY(run.out.contains("L1k   0.48 mH"));   // the plain 0.48 mH coil, as a datasheet gives it
    QVERIFY(run.out.contains("Mms   20 g  +/-")); // the 20 g weight doubles the moving mass
    QVERIFY(run.out.contains(": Excellent"));
    // The runner-up coil model holds a plain inductance too: on this coil it moves nothing.
    QVERIFY2(run.out.contains("Coil model: the semi-inductance and creep, without the R3 || L3") &&
                 run.out.contains("Qms   2.59 (+0.00 %)") &&
                 run.out.contains("Mms   20 g (+0.00 %)"),
             run.out.constData());
    QVERIFY2(!run.out.contains("DISAGREE"), run.out.constData());
    for (const char* never : {"+/- 0\n", "inf", "nan"}) {
        QVERIFY2(!run.out.contains(never) && !run.err.contains(never), never);
    }

    const auto inputs = vufelor::files::DecodeParameterFile(Contents(file).toStdString());
    QCOMPARE(inputs.ModelName, std::string("free"));
    QCOMPARE(inputs.Re, 6.1);
    QCOMPARE(inputs.Diameter, 0.13);
    QCOMPARE(inputs.AddedMass, 20.0);
    QVERIFY(std::abs(inputs.Fs / 37 - 1) < 0.002);
    QVERIFY(std::abs(inputs.FsLoaded / (37 / std::sqrt(2.0)) - 1) < 0.002);
    QVERIFY(inputs.F1 < inputs.Fs && inputs.Fs < inputs.F2);
    QVERIFY(inputs.Rmax > 40 && inputs.Z1k > 6.1);
    QVERIFY(Contents(png).startsWith("\x89PNG\r\n"));

    const QString svg = dir_.filePath("fit.svg");
    const CliRun svgRun = RunFit({free_, "--re", "6.1", "--plot", svg});
#ifdef VUFELOR_SVG
    QCOMPARE(svgRun.status, 0);
    QVERIFY(Contents(svg).contains("<svg"));
#else
    // A build without Qt Svg says so before it reads anything, and writes nothing.
    QCOMPARE(svgRun.status, 2);
    QVERIFY2(svgRun.err.contains("cannot write .svg"), svgRun.err.constData());
    QVERIFY(!QFile::exists(svg));
#endif
}

// Without the weighted curve or the diameter, -o still writes the file: the measured inputs as
// they are (Z1k among them), the fitted Qms and Qes, and says what it could not know.
void TestFitCommand::writesWithoutWeightOrDiameter() {
    const QString file = dir_.filePath("free-only.txt");
    const CliRun run = RunFit({free_, "--re", "6.1", "-o", file});
    QVERIFY2(run.status == 0, run.err.constData());
    QVERIFY(run.out.contains("not known: the diameter"));
    QVERIFY(run.out.contains("from the fitted driver's readings"));
    const auto inputs = vufelor::files::DecodeParameterFile(Contents(file).toStdString());
    QVERIFY(std::abs(inputs.Fs / 37 - 1) < 0.002);
    QVERIFY(inputs.Z1k > 6.1);
}

// On a woofer with a large coil the coil model moves Qms far beyond its statistical +/-: the
// command says by how much (LS10-44: 6.87 with the extra eddy-current section, 7.49 without).
void TestFitCommand::showsWhatTheCoilModelMoves() {
    const QString curve = QStringLiteral(REAL_CURVES "/dayton-ls10-44-free.txt");
    if (!QFile::exists(curve)) {
        QSKIP("the real curves are not beside the source tree (../shared/real-curves)");
    }
    const CliRun run = RunFit({curve, "--re", "7.41"});
    QVERIFY2(run.status == 0, run.err.constData());
    const QString out = QString::fromUtf8(run.out);
    const QRegularExpressionMatch qms =
        QRegularExpression(
            R"(Qms   ([0-9.]+)  \+/- ([0-9.]+)\n(?:.|\n)*Coil model:(?:.|\n)*Qms   ([0-9.]+) \(\+([0-9.]+) %\))")
            .match(out);
    QVERIFY2(qms.hasMatch(), run.out.constData());
    const double fitted = qms.captured(1).toDouble(), error = qms.captured(2).toDouble();
    const double other = qms.captured(3).toDouble(), percent = qms.captured(4).toDouble();
    QVERIFY2(std::abs(100 * (other / fitted - 1) - percent) < 0.01, run.out.constData());
    QVERIFY2(percent > 5 && other - fitted > 5 * error, run.out.constData());
    QVERIFY(out.contains("statistical only"));
}

// ECE driver B's curve leaves no finite R2 to fit: it is named as run off, not printed as the
// 1e+19 ohm the fit drifted to; every element printed as a number is a finite, plausible one.
void TestFitCommand::namesACoilElementThatRanOff() {
    const QString curve = QStringLiteral(REAL_CURVES "/ece4445-12in-driverB-free.txt");
    if (!QFile::exists(curve)) {
        QSKIP("the real curves are not beside the source tree (../shared/real-curves)");
    }
    const CliRun run = RunFit({curve, "--re", "5.81"});
    QVERIFY2(run.status == 0, run.err.constData());
    const QString out = QString::fromUtf8(run.out);
    // On this curve one element of the coil runs off (L3, with the band the fit uses).
    const QRegularExpression ranOff(
        R"(\n  (?:R2|L2|K|R3|L3) +ran off \(no finite value fits: above )"
        R"(1e\+06 ohm across the curves, it changes nothing\)\n)");
    QVERIFY2(out.count(ranOff) == 1, run.out.constData());
    const QRegularExpression element(R"(\n  (?:R2|L2|K|R3|L3) +([-0-9.e+]+) )");
    int numbers = 0;
    for (const QRegularExpressionMatch& match : element.globalMatch(out)) {
        ++numbers;
        const double value = match.captured(1).toDouble();
        QVERIFY2(std::isfinite(value) && value > 0 && value < 1e6, run.out.constData());
    }
    QCOMPARE(numbers, 4); // the other four
}

// A model that does not fit (the phase of another driver's curve) is refused with its numbers.
void TestFitCommand::refusesAPoorFit() {
    QByteArray wrong = Zma(37.0, 2.59);
    QByteArray mixed;
    // The same magnitudes with the phase of a driver resonating an octave higher.
    const QList<QByteArray> lines = wrong.split('\n');
    const QList<QByteArray> other = Zma(74.0, 2.59).split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QList<QByteArray> a = lines[i].split(' '), b = other[i].split(' ');
        mixed += a.size() == 3 ? a[0] + " " + a[1] + " " + b[2] + "\n" : lines[i] + "\n";
    }
    const CliRun run = RunFit({write("mixed.zma", mixed), "--re", "6.1"});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains("the model does not fit the curve (Poor): its residual is "),
             run.err.constData());
    QVERIFY(!run.out.contains("Fit:"));
}

void TestFitCommand::refuses_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("no Re") << QStringList{"FREE"} << 2 << QByteArray("--re must be");
    QTest::newRow("Re with a comma")
        << QStringList{"FREE", "--re", "6,1"} << 2
        << QByteArray("--re: '6,1' is not a number: the command line wants a point, as in 6.1");
    QTest::newRow("no curve") << QStringList{"--re", "6.1"} << 2
                              << QByteArray("give exactly one free-air curve");
    QTest::newRow("loaded without mass") << QStringList{"FREE", "--re", "6.1", "--loaded", "FREE"}
                                         << 2 << QByteArray("--loaded and --mass go together");
    QTest::newRow("two loaded, one mass")
        << QStringList{"FREE",   "--re", "6.1",      "--loaded", "FREE",
                       "--mass", "10",   "--loaded", "FREE"}
        << 2 << QByteArray("--loaded and --mass go together");
    QTest::newRow("a picture as JPEG") << QStringList{"FREE", "--re", "6.1", "--plot", "x.jpg"} << 2
                                       << QByteArray("--plot writes .png or .svg, not '.jpg'");
    QTest::newRow("unknown option") << QStringList{"FREE", "--re", "6.1", "--frobnicate"} << 2
                                    << QByteArray("Unknown option '--frobnicate'");
    QTest::newRow("missing file") << QStringList{"MISSING", "--re", "6.1"} << 1
                                  << QByteArray("File not found");
    QTest::newRow("bad curve") << QStringList{"BAD", "--re", "6.1"} << 1
                               << QByteArray("bad.zma: line 2: 'x' is not a number");
    QTest::newRow("a PDF") << QStringList{"PDF", "--re", "6.1"} << 1
                           << QByteArray("report.pdf: the file is not text (a PDF, a picture or "
                                         "another binary file)");
    QTest::newRow("Re above the curve")
        << QStringList{"FREE", "--re", "100"} << 1 << QByteArray("the curve never rises above Re");
}

void TestFitCommand::refuses() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QByteArray, message);
    const QString bad = write("bad.zma", "10 6 1\nx 6 1\n");
    arguments.replaceInStrings("FREE", free_);
    arguments.replaceInStrings("MISSING", dir_.filePath("missing.zma"));
    arguments.replaceInStrings("BAD", bad);
    arguments.replaceInStrings(
        "PDF", write("report.pdf", "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n" + Zma(37.0, 2.59)));
    const CliRun run = RunFit(arguments);
    QCOMPARE(run.status, status);
    QVERIFY2(run.err.contains(message), run.err.constData());
}

QTEST_GUILESS_MAIN(TestFitCommand)
#include "tst_fit_command.moc"
