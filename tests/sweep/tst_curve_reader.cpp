// Reading curve files: the exports of the common programs, and malformed files with their
// messages.
#include "sweep/curve_error.h"
#include "sweep/curve_reader.h"
#include "sweep/readings.h"

#include <QtTest>

#include <string>

using namespace vufelor::sweep;

namespace {

// Ten points f = 10..100 Hz, |Z| = 6..15 ohm, phase = 0..9 degrees, in the given layout.
std::string TenPoints(const char* separator, const char* lineEnd, bool phase) {
    std::string text;
    for (int i = 1; i <= 10; ++i) {
        text += std::to_string(10 * i) + separator + std::to_string(5 + i);
        if (phase)
            text += std::string(separator) + std::to_string(i - 1) + ".5";
        text += lineEnd;
    }
    return text;
}

} // namespace

class TestCurveReader : public QObject {
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
    void rejects_data();
    void rejects();
    void readingsFail_data();
    void readingsFail();
};

void TestCurveReader::reads_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("hasPhase");

    const auto row = [](const char* name, const std::string& text, bool phase) {
        QTest::newRow(name) << QByteArray::fromStdString(text) << phase;
    };
    row("zma with star comments", "* Impedance\n* Driver X\n" + TenPoints(" ", "\n", true), true);
    row("no comments", TenPoints(" ", "\n", true), true);
    row("tabs and CRLF", TenPoints("\t", "\r\n", true), true);
    row("commas", TenPoints(",", "\n", true), true);
    row("semicolons", TenPoints(";", "\n", true), true);
    row("comma and space", TenPoints(", ", "\n", true), true);
    row("no phase column", TenPoints(" ", "\n", false), false);
    row("byte-order mark", "\xEF\xBB\xBF" + TenPoints(" ", "\n", true), true);
    row("hash and semicolon comments, blank lines",
        "# exported\n; by a program\n\n" + TenPoints(" ", "\n\n", true), true);
    row("column titles", "Freq(Hz)\tMag(Ohm)\tPhase(Deg)\r\n" + TenPoints("\t", "\r\n", true),
        true);
    row("quoted titles", "\"Frequency\",\"Impedance\"\n" + TenPoints(",", "\n", false), false);
    row("indented lines, no final line end", "  " + TenPoints(" ", "\n  ", true), true);
}

void TestCurveReader::reads() {
    QFETCH(QByteArray, text);
    QFETCH(bool, hasPhase);
    const Curve curve = ReadCurve(text.toStdString());
    QCOMPARE(curve.points.size(), 10u);
    QCOMPARE(curve.hasPhase, hasPhase);
    QCOMPARE(curve.points.front().frequency, 10.0);
    QCOMPARE(curve.points.back().magnitude, 15.0);
    QCOMPARE(curve.points.back().phase, hasPhase ? 9.5 : 0.0);
}

void TestCurveReader::rejects_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");

    const std::string good = TenPoints(" ", "\n", true);
    const auto row = [](const char* name, const std::string& text, const char* message) {
        QTest::newRow(name) << QByteArray::fromStdString(text) << QString(message);
    };
    row("empty", "", "the curve has 0 point(s); at least 10 are needed");
    row("only comments", "* a\n# b\n", "the curve has 0 point(s); at least 10 are needed");
    row("nine points", TenPoints(" ", "\n", true).substr(good.find('\n') + 1),
        "the curve has 9 point(s); at least 10 are needed");
    row("word in a point", good + "120 abc 3\n", "line 11: 'abc' is not a number");
    row("decimal comma", "10 6,5 1\n" + good,
        "line 1: 4 column(s); expected frequency, impedance and optionally phase");
    row("unit after a number", good + "120 16Ohm 3\n", "line 11: '16Ohm' is not a number");
    row("title after the data", good + "Freq Mag\n", "line 11: 'Freq' is not a number");
    row("one column", good + "120\n",
        "line 11: 1 column(s); expected frequency, impedance and optionally phase");
    row("four columns", "10 6 1 2\n",
        "line 1: 4 column(s); expected frequency, impedance and optionally phase");
    row("phase column lost", good + "120 16\n", "line 11: 2 column(s), unlike the first point");
    row("infinite impedance", good + "120 inf 3\n", "line 11: a value is infinite or not a number");
    row("NaN phase", good + "120 16 nan\n", "line 11: a value is infinite or not a number");
    row("beyond a double", good + "120 1e400 3\n", "line 11: a value is infinite or not a number");
    row("negative impedance", good + "120 -16 3\n", "line 11: the impedance must be above zero");
    row("zero frequency", "0 6 1\n" + good, "line 1: the frequency must be above zero");
    row("negative frequency", "-5 6 1\n" + good, "line 1: the frequency must be above zero");
    row("frequency repeated", good + "100 16 3\n", "line 11: the frequency does not increase");
    row("frequency falling", good + "90 16 3\n", "line 11: the frequency does not increase");
    row("two signs", good + "120 +-16 3\n", "line 11: '+-16' is not a number");
    row("line number counts comments", "* c\n\n" + good + "x 1 2\n",
        "line 13: 'x' is not a number");
}

void TestCurveReader::rejects() {
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    try {
        ReadCurve(text.toStdString());
        QFAIL("read without an error");
    } catch (const CurveError& error) {
        QCOMPARE(QString(error.what()), message);
    }
}

void TestCurveReader::readingsFail_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("re");
    QTest::addColumn<int>("problem");

    const auto row = [](const char* name, const char* text, double re, CurveProblem problem) {
        QTest::newRow(name) << QByteArray(text) << re << static_cast<int>(problem);
    };
    const char* peak = "10 7\n20 8\n30 10\n40 20\n50 30\n60 20\n70 10\n80 8\n90 7\n100 6.5\n";
    row("no Re", peak, 0.0, CurveProblem::ReNotPositive);
    row("negative Re", peak, -6.0, CurveProblem::ReNotPositive);
    row("NaN Re", peak, std::nan(""), CurveProblem::ReNotPositive);
    row("Re above the whole curve", peak, 40.0, CurveProblem::PeakNotAboveRe);
    row("peak at the start", "10 30\n20 20\n30 10\n40 8\n50 7\n60 7\n70 7\n80 7\n90 7\n100 7\n",
        6.0, CurveProblem::PeakAtEnd);
    row("peak at the end", "10 7\n20 7\n30 7\n40 7\n50 7\n60 8\n70 9\n80 10\n90 20\n100 30\n", 6.0,
        CurveProblem::PeakAtEnd);
    row("curve starts above R12",
        "10 20\n20 22\n30 25\n40 30\n50 20\n60 10\n70 8\n80 7\n90 7\n"
        "100 7\n",
        6.0, CurveProblem::NoF1);
    row("curve ends above R12",
        "10 7\n20 7\n30 8\n40 10\n50 20\n60 30\n70 25\n80 22\n90 20\n"
        "100 20\n",
        6.0, CurveProblem::NoF2);
}

void TestCurveReader::readingsFail() {
    QFETCH(QByteArray, text);
    QFETCH(double, re);
    QFETCH(int, problem);
    try {
        FindReadings(ReadCurve(text.toStdString()), re);
        QFAIL("found readings");
    } catch (const CurveError& error) {
        QCOMPARE(static_cast<int>(error.problem()), problem);
    }
}

QTEST_GUILESS_MAIN(TestCurveReader)
#include "tst_curve_reader.moc"
