// Reading curve files: the exports of the common programs, and malformed files with their
// messages.
#include "sweep/curve_error.h"
#include "sweep/curve_reader.h"
#include "sweep/readings.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <string>

using namespace vufelor::sweep;

namespace {

// Ten points f = 10..100 Hz, |Z| = 6..15 ohm, phase = 0..9 degrees, in the given layout.
std::string TenPoints(const char* separator, const char* lineEnd, bool phase) {
    // The numbers are joined as text, so the caller's separator and line end reach the reader byte
    // for byte. With a space and "\n" the last line is "100 15 9.5".
    std::string text;
    for (int i = 1; i <= 10; ++i) {
        text += std::to_string(10 * i) + separator + std::to_string(5 + i);
        if (phase) {
            // The half degree puts a decimal point in each phase: the first is 0.5 and the last
            // 9.5, the value reads() looks for.
            text += std::string(separator) + std::to_string(i - 1) + ".5";
        }
        // The line end follows the last point too, so "\n\n" leaves a blank line after each point,
        // and "\n  " indents the next line and ends the text with two spaces and no line end.
        text += lineEnd;
    }
    return text;
}

} // namespace

// QtTest runs each slot once for every row its _data partner adds. The values streamed into a row
// must follow the order and types of the addColumn calls, and QFETCH finds them by column name.
class TestCurveReader : public QObject {
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
    void readsHeadersAndUnits_data();
    void readsHeadersAndUnits();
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
    // These three bytes are the UTF-8 byte-order mark. They stand directly before the first
    // frequency, which must still read as 10.
    row("byte-order mark", "\xEF\xBB\xBF" + TenPoints(" ", "\n", true), true);
    row("hash and semicolon comments, blank lines",
        "# exported\n; by a program\n\n" + TenPoints(" ", "\n\n", true), true);
    row("column titles", "Freq(Hz)\tMag(Ohm)\tPhase(Deg)\r\n" + TenPoints("\t", "\r\n", true),
        true);
    row("quoted titles", "\"Frequency\",\"Impedance\"\n" + TenPoints(",", "\n", false), false);
    row("indented lines, no final line end", "  " + TenPoints(" ", "\n  ", true), true);
}

// Only the ends are compared: the first frequency shows that nothing before the data was taken for
// a point, the last magnitude and phase that the columns were split correctly to the end. Without
// a phase column the phase must be 0.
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

// Ten points of a resonance, |Z| 6..30..6 ohm, the phase swinging ±0.9 rad (±52°), in the
// given decimal mark and phase unit.
std::string Resonance(bool comma, bool radians) {
    std::string text;
    // The peak lies at i = 4.5, between two points, so the 50 and 60 Hz points share the largest
    // magnitude, 28.546. The phase is positive below the peak and negative above it; its largest
    // value, at i = 2, is 0.9·sin(1.5) = 0.898 rad, or 51.4°.
    for (int i = 0; i < 10; ++i) {
        const double magnitude = 6 + 24 * std::exp(-(i - 4.5) * (i - 4.5) / 4);
        const double phase = 0.9 * std::sin((4.5 - i) * 0.6);
        // The magnitude is printed alike in every variant. Four decimals of a radian round by at
        // most 0.00005 rad, about 0.003°, which stays inside the 0.01° that readsHeadersAndUnits()
        // allows.
        std::string line = QString("%1 %2 %3\n")
                               .arg(10 * (i + 1))
                               .arg(magnitude, 0, 'f', 3)
                               .arg(radians ? phase : phase * 180 / M_PI, 0, 'f', 4)
                               .toStdString();
        // The frequency is a whole number, so only the magnitude and the phase get a comma, as in
        // "10 6,152 …".
        if (comma) {
            std::replace(line.begin(), line.end(), '.', ',');
        }
        text += line;
    }
    return text;
}

void TestCurveReader::readsHeadersAndUnits_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("skipped");
    QTest::addColumn<bool>("comma");
    QTest::addColumn<int>("radians");

    // The enum travels as an int, so a failed comparison prints both values.
    const auto row = [](const char* name, const std::string& text, int skipped, bool comma,
                        RadiansBecause radians) {
        QTest::newRow(name) << QByteArray::fromStdString(text) << skipped << comma
                            << static_cast<int>(radians);
    };
    const std::string degrees = Resonance(false, false);
    row("plain", degrees, 0, false, RadiansBecause::No);
    row("free-form header starting with a digit",
        "12\" Driver B RE = 5.81 ohms VT = 1 ft^3\nVgen = 001.000 Vrms\nFrequency\tMagnitude\t "
        "Phase\n" +
            degrees,
        3, false, RadiansBecause::No);
    // Five numbers cannot be a point, which has two or three, so this line counts as a header
    // because points follow it. With no points after them, such lines are an error; see "only
    // lines of too many numbers" in rejects_data().
    row("header of numbers in the wrong count", "2024 07 16 21 05\n" + degrees, 1, false,
        RadiansBecause::No);
    row("comments are not counted", "* REW\n# x\n\n" + degrees, 0, false, RadiansBecause::No);
    row("radians by the column title", "Freq\tZ_abs\tZ_rad\n" + Resonance(false, true), 1, false,
        RadiansBecause::ColumnTitle);
    // No title names the unit here, so the small values alone, none beyond 0.9, must give it away.
    row("radians by the range", Resonance(false, true), 0, false, RadiansBecause::Range);
    row("decimal commas", Resonance(true, false), 0, true, RadiansBecause::No);
    row(
        "decimal commas and semicolons",
        [] {
            // Only the separators change. The commas stay decimal marks, so a line reads
            // "10;6,152;…".
            std::string t = Resonance(true, false);
            std::replace(t.begin(), t.end(), ' ', ';');
            return t;
        }(),
        0, true, RadiansBecause::No);
}

// The same curve whatever the header, the decimal mark and the phase unit: its phase in degrees.
void TestCurveReader::readsHeadersAndUnits() {
    QFETCH(QByteArray, text);
    QFETCH(int, skipped);
    QFETCH(bool, comma);
    QFETCH(int, radians);
    const Curve curve = ReadCurve(text.toStdString());
    // The reference goes through the same reader, so this test shows that the variants agree, not
    // that the values are right; reads() compares against fixed numbers.
    const Curve reference = ReadCurve(Resonance(false, false));
    QCOMPARE(curve.skippedLines, skipped);
    QCOMPARE(curve.decimalComma, comma);
    QCOMPARE(static_cast<int>(curve.radians), radians);
    // A mismatch returns from the test here, which keeps the indexing of both curves below within
    // range.
    QCOMPARE(curve.points.size(), reference.points.size());
    for (std::size_t i = 0; i < curve.points.size(); ++i) {
        QCOMPARE(curve.points[i].magnitude, reference.points[i].magnitude);
        QVERIFY(std::abs(curve.points[i].phase - reference.points[i].phase) < 0.01);
    }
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
    // Cutting after the first line end drops the 10 Hz point and leaves 20 to 100 Hz, one short of
    // the minimum.
    row("nine points", TenPoints(" ", "\n", true).substr(good.find('\n') + 1),
        "the curve has 9 point(s); at least 10 are needed");
    row("word in a point", good + "120 abc 3\n", "line 11: 'abc' is not a number");
    // The comma splits 16,5 in two, giving the columns 120, 16, 5 and 3. The hint about a decimal
    // comma belongs to this case; the rows of four plain numbers expect the message without it.
    row("a decimal comma among points", good + "120 16,5 3\n",
        "line 11: 4 column(s); expected frequency, impedance and optionally phase (decimal "
        "comma?)");
    row("only lines of too many numbers", "10 6 1 2\n20 7 1 2\n",
        "line 1: 4 column(s); expected frequency, impedance and optionally phase");
    row("only words", "Frequency Impedance\nnone measured\n",
        "the curve has 0 point(s); at least 10 are needed");
    row("unit after a number", good + "120 16Ohm 3\n", "line 11: '16Ohm' is not a number");
    row("title after the data", good + "Freq Mag\n", "line 11: 'Freq' is not a number");
    row("one column", good + "120\n",
        "line 11: 1 column(s); expected frequency, impedance and optionally phase");
    row("four columns", "10 6 1 2\n",
        "line 1: 4 column(s); expected frequency, impedance and optionally phase");
    row("phase column lost", good + "120 16\n", "line 11: 2 column(s), unlike the first point");
    row("infinite impedance", good + "120 inf 3\n", "line 11: a value is infinite or not a number");
    row("NaN phase", good + "120 16 nan\n", "line 11: a value is infinite or not a number");
    // The largest double is about 1.8e308, so 1e400 overflows and must be reported like an
    // infinite value.
    row("beyond a double", good + "120 1e400 3\n", "line 11: a value is infinite or not a number");
    row("negative impedance", good + "120 -16 3\n", "line 11: the impedance must be above zero");
    row("zero frequency", "0 6 1\n" + good, "line 1: the frequency must be above zero");
    row("negative frequency", "-5 6 1\n" + good, "line 1: the frequency must be above zero");
    row("frequency repeated", good + "100 16 3\n", "line 11: the frequency does not increase");
    row("frequency falling", good + "90 16 3\n", "line 11: the frequency does not increase");
    row("two signs", good + "120 +-16 3\n", "line 11: '+-16' is not a number");
    // The comment, the blank line and the ten points make twelve lines, so the bad one is the
    // thirteenth.
    row("line number counts comments", "* c\n\n" + good + "x 1 2\n",
        "line 13: 'x' is not a number");
    // A binary file is refused before its first line, however many lines would read as points.
    const char* notText = "the file is not text (a PDF, a picture or another binary file): it is "
                          "neither a curve nor a parameter file";
    row("a PDF", "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n" + good + "0 0 612 792 re\n", notText);
    // The length is given because a string built from the bare literal would end at the NUL. The
    // ten characters include the NUL and the line end.
    row("NUL past the first line", good + std::string("120 16\0 3\n", 10), notText);
}

void TestCurveReader::rejects() {
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    try {
        ReadCurve(text.toStdString());
        QFAIL("read without an error");
    } catch (const CurveError& error) {
        // The whole message is compared, so a change of wording or line number in the reader must
        // be made in rejects_data() too.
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
    // The peak is 30 ohm at 50 Hz, with both flanks falling well below it, so these rows can fail
    // only through their Re.
    const char* peak = "10 7\n20 8\n30 10\n40 20\n50 30\n60 20\n70 10\n80 8\n90 7\n100 6.5\n";
    row("no Re", peak, 0.0, CurveProblem::ReNotPositive);
    row("negative Re", peak, -6.0, CurveProblem::ReNotPositive);
    // Every ordered comparison with NaN is false, so a plain test for Re <= 0 would let it
    // through.
    row("NaN Re", peak, std::nan(""), CurveProblem::ReNotPositive);
    row("Re above the whole curve", peak, 40.0, CurveProblem::PeakNotAboveRe);
    row("peak at the start", "10 30\n20 20\n30 10\n40 8\n50 7\n60 7\n70 7\n80 7\n90 7\n100 7\n",
        6.0, CurveProblem::PeakAtEnd);
    row("peak at the end", "10 7\n20 7\n30 7\n40 7\n50 7\n60 8\n70 9\n80 10\n90 20\n100 30\n", 6.0,
        CurveProblem::PeakAtEnd);
    // With R12 as the usual √(Re·Rmax) = √(6·30) ≈ 13.4 ohm, the curve starts at 20 and never
    // crosses that level below the peak. The next row mirrors it: the curve ends at 20, so the
    // upper crossing is absent.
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
        // ReadCurve stands inside the try as well, so each text must be a curve it accepts, with
        // at least ten points of rising frequency; otherwise the error caught would not come from
        // FindReadings.
        FindReadings(ReadCurve(text.toStdString()), re);
        QFAIL("found readings");
    } catch (const CurveError& error) {
        QCOMPARE(static_cast<int>(error.problem()), problem);
    }
}

QTEST_GUILESS_MAIN(TestCurveReader)
#include "tst_curve_reader.moc"
