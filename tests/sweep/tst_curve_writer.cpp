// Writing .zma files: the format the reader beside it reads back.
#include "sweep/curve_reader.h"
#include "sweep/curve_writer.h"

#include <QtTest>

#include <cmath>
#include <string>

using namespace vufelor::sweep;

class TestCurveWriter : public QObject {
    Q_OBJECT

private slots:
    void writesCommentLinesThenOnePointALine();
    void readsBackExactly();
};

void TestCurveWriter::writesCommentLinesThenOnePointALine() {
    Curve curve;
    curve.hasPhase = true;
    curve.points = {{20.0, 6.5, -12.25}, {1e5, 1.0 / 3, 0.0}};
    QCOMPARE(QByteArray::fromStdString(ZmaText(curve, "measured\n\nRref 10 ohm")),
             QByteArray("* measured\n"
                        "* \n"
                        "* Rref 10 ohm\n"
                        "20 6.5 -12.25\n"
                        "1e+05 0.3333333333333333 0\n"));
}

// Every digit survives the trip, the comment stays a comment, and a phase that swings through
// the resonance is read as the degrees it was written in.
void TestCurveWriter::readsBackExactly() {
    Curve written;
    written.hasPhase = true;
    for (int i = 0; i < 200; ++i) {
        const double f = 10 * std::pow(2000.0, i / 199.0);
        const double x = std::log(f / 40.0);
        written.points.push_back({f, 6.1 + 30 / (1 + 25 * x * x), 60 * std::atan(-5 * x) / 1.6});
    }
    const Curve read = ReadCurve(ZmaText(written, "a driver\nRref 9.87 ohm"));
    QCOMPARE(read.points.size(), written.points.size());
    // ==, not QCOMPARE: QCOMPARE lets doubles differ in their last digits.
    for (std::size_t i = 0; i < read.points.size(); ++i) {
        const CurvePoint& r = read.points[i];
        const CurvePoint& w = written.points[i];
        QVERIFY2(r.frequency == w.frequency && r.magnitude == w.magnitude && r.phase == w.phase,
                 qPrintable(QStringLiteral("point %1").arg(i)));
    }
    QVERIFY(read.hasPhase);
    QCOMPARE(read.skippedLines, 0);
    QVERIFY(!read.decimalComma);
    QVERIFY(read.radians == RadiansBecause::No);
}

QTEST_APPLESS_MAIN(TestCurveWriter)
#include "tst_curve_writer.moc"
