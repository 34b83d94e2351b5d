// Impedance curves of real drivers, measured by other people with their own equipment (kept
// beside the source tree, in ../shared/real-curves): each is read, fitted and rated, and lands
// where its author or maker says the driver is, or the test says why not.
#include "calc/field_access.h"
#include "calc/field_names.h"
#include "sweep/agreement.h"
#include "sweep/curve_reader.h"
#include "sweep/driver_model.h"
#include "sweep/fitted_readings.h"
#include "sweep/model_fit.h"
#include "sweep/re_check.h"
#include "sweep/reading_fields.h"
#include "sweep/readings.h"

#include <QFile>
#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace vufelor::sweep;
namespace calc = vufelor::calc;

namespace {

Curve Read(const QString& name) {
    QFile file(QStringLiteral(REAL_CURVES "/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return ReadCurve(file.readAll().toStdString());
}

double Relative(double found, double truth) {
    return std::abs(found / truth - 1);
}

// What the window's fields and `fit -o` get: the fitted driver's readings when the fit is good,
// else the hand readings.
CurveReadings ForFields(const ModelFit& fit, const CurveReadings& readings) {
    return FitGoodForFields(fit) ? FittedReadings(fit, readings.Z1k) : readings;
}

// The readings as a person takes them off a list of points: Fs and Rmax at its highest point,
// F1 and F2 between the two points on each side of R12, on a linear scale.
CurveReadings ReadOnPoints(const Curve& curve, double re) {
    const auto& points = curve.points;
    const auto top =
        std::max_element(points.begin(), points.end(),
                         [](const auto& a, const auto& b) { return a.magnitude < b.magnitude; });
    CurveReadings r;
    r.Fs = top->frequency;
    r.Rmax = top->magnitude;
    r.R12 = std::sqrt(re * r.Rmax);
    const auto crossing = [&](const CurvePoint& a, const CurvePoint& b) {
        return a.frequency +
               (b.frequency - a.frequency) * (r.R12 - a.magnitude) / (b.magnitude - a.magnitude);
    };
    auto left = top, above = top;
    while (left != points.begin() && left->magnitude > r.R12) {
        --left;
    }
    while (above + 1 != points.end() && above->magnitude > r.R12) {
        ++above;
    }
    r.F1 = crossing(*left, *(left + 1));
    r.F2 = crossing(*(above - 1), *above);
    return r;
}

} // namespace

class TestRealCurves : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void reads_data();
    void reads();
    void ece4445DriverB();
    void sb26adc();
    void ls10WeightedTogether();
};

void TestRealCurves::initTestCase() {
    if (!QFile::exists(QStringLiteral(REAL_CURVES "/README.md"))) {
        QSKIP("the real curves are not beside the source tree (../shared/real-curves)");
    }
}

void TestRealCurves::reads_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<double>("re");
    QTest::addColumn<int>("skipped");
    QTest::addColumn<bool>("radians");
    QTest::addColumn<bool>("good");   // rated Good or Excellent
    QTest::addColumn<bool>("agrees"); // the readings off the points agree with the fit

    // The curve's peak stands 4.5 % above the fitted model's, and its Qms off the points is 9 %
    // above the fit's, beyond what the noise explains: the curve has small resonances of its own
    // at 23 Hz and near 300 Hz, which the warning names as a possible cause.
    QTest::newRow("LS10-44 free") << "dayton-ls10-44-free.txt" << 7.41 << 1 << true << true
                                  << false;
    // Alone, near its resonance, the model misses this curve by 2.5 % against 0.45 % of noise
    // (Fair); fitted with the free curve, as the program does, the two are Good together
    // (ls10WeightedTogether).
    QTest::newRow("LS10-44 +100 g")
        << "dayton-ls10-44-m100g.txt" << 7.41 << 1 << true << false << true;
    // Good, though the curve's resistance stays 12 % above the author's Re (ece4445DriverB).
    QTest::newRow("ECE driver B free")
        << "ece4445-12in-driverB-free.txt" << 5.81 << 3 << false << true << true;
    // Not Good (Fair, 2.1 % against 0.61 % of noise): the same Re contradiction, 14 % here; what
    // else the model misses on this curve is not known.
    QTest::newRow("ECE driver B in a box")
        << "ece4445-12in-driverB-box1ft3.txt" << 5.81 << 3 << false << false << true;
    QTest::newRow("SB26ADC") << "sb26adc-c000-4-baffle.zma" << 3.2 << 0 << false << true << true;
}

void TestRealCurves::reads() {
    QFETCH(QString, file);
    QFETCH(double, re);
    QFETCH(int, skipped);
    QFETCH(bool, radians);
    QFETCH(bool, good);
    QFETCH(bool, agrees);
    const Curve curve = Read(file);
    QVERIFY(curve.points.size() > 100);
    QVERIFY(curve.hasPhase);
    QCOMPARE(curve.skippedLines, skipped);
    QCOMPARE(curve.radians != RadiansBecause::No, radians);

    const CurveReadings readings = FindReadings(curve, re);
    const ModelFit fit = FitModel(curve, readings, re);
    const QString what = QString("%1: residual %2 %, noise %3 %, %4")
                             .arg(file)
                             .arg(100 * fit.relativeRms)
                             .arg(100 * fit.noise)
                             .arg(RatingName(fit.rating));
    qInfo().noquote() << what;
    QCOMPARE(fit.model.Re, re);
    QVERIFY2(FitGoodForFields(fit) == good, qPrintable(what));
    if (!good && !file.startsWith("dayton")) {
        QVERIFY2(CheckRe(curve, re).has_value(), "rated below Good with no contradiction of Re");
    }
    if (good) {
        // The fields get the fitted readings with the digits they carry, and the window's own Q's
        // from those fields stay far inside the fit's ±.
        calc::FieldTable fields(U',');
        FillReadings(fields, FittedReadings(fit, readings.Z1k));
        QVERIFY2(fields.text(calc::field::Fs).size() <= 7, fields.text(calc::field::Fs).c_str());
        CurveReadings shown;
        shown.Fs = double(calc::FieldNumber(fields, calc::field::Fs));
        shown.Rmax = double(calc::FieldNumber(fields, calc::field::Rmax));
        shown.F1 = double(calc::FieldNumber(fields, calc::field::F1));
        shown.F2 = double(calc::FieldNumber(fields, calc::field::F2));
        const double qmsShift = std::abs(ReadingsQms(shown, re) / fit.model.Qms - 1);
        const double qesShift = std::abs(ReadingsQes(shown, re) / ElectricalQ(fit.model) - 1);
        qInfo() << "rounded fields move Qms by" << qmsShift << "and Qes by" << qesShift;
        QVERIFY(qmsShift < 0.1 * fit.qmsError / fit.model.Qms);
        QVERIFY(qesShift < 0.1 * fit.qesError / ElectricalQ(fit.model));
    }
    bool allAgree = true;
    for (const Comparison& c : CompareReadingsAndFit(curve, readings, fit, re)) {
        qInfo().noquote() << what << QString::fromStdString(c.name) << "readings" << c.fromReadings
                          << "fit" << c.fromFit << (c.agrees() ? "agree" : "disagree");
        allAgree = allAgree && c.agrees();
    }
    QCOMPARE(allAgree, agrees);
}

// The author's own analysis of the curve: Fs 17.44 Hz, Qms 11.51, Qes 0.242, with Re 5.81 Ω from
// the ohmmeter. The curve never comes down to that Re (its resistance stays 12 % above it), which
// the fit, Re held, still follows well enough to be rated Good: the fields get its readings.
// The author read the curve on its own points, 2.6 % apart here: his Fs is the highest point,
// 17.44 Hz, where the phase has already swung to -10.6 degrees (it crosses zero near 17.29 Hz),
// and his Rmax that point's |Z|, below the true top. Read so, the curve gives his three values
// to 0.4 %; the fitted model, sampled on the same points and read the same way, gives them to
// 2 %, though its own Fs lies 0.9 % and its Qes 2.4 % below his.
void TestRealCurves::ece4445DriverB() {
    const Curve curve = Read("ece4445-12in-driverB-free.txt");
    const double re = 5.81;
    const std::optional<ReContradiction> contradiction = CheckRe(curve, re);
    QVERIFY(contradiction && !contradiction->below && contradiction->percent > 10);

    const CurveReadings readings = FindReadings(curve, re);
    const ModelFit fit = FitModel(curve, readings, re);
    QCOMPARE(fit.rating, FitRating::Good);
    const CurveReadings fields = ForFields(fit, readings);
    QVERIFY(Relative(fields.Fs, 17.44) < 0.02);
    QVERIFY(Relative(ReadingsQms(fields, re), 11.51) < 0.02);
    QVERIFY(Relative(ReadingsQes(fields, re), 0.242) < 0.03);
    QVERIFY(Relative(readings.Fs, 17.44) < 0.02);
    QVERIFY(Relative(ReadingsQms(readings, re), 11.51) < 0.02);
    QVERIFY(Relative(ReadingsQes(readings, re), 0.242) < 0.02);
    QVERIFY(Relative(fit.model.Fs, 17.44) < 0.02);
    QVERIFY(Relative(fit.model.Qms, 11.51) < 0.02);
    QVERIFY(Relative(ElectricalQ(fit.model), 0.242) < 0.03);

    struct Reference {
        const char* name;
        double author, found;
    };
    const auto agree = [&](const char* source, const CurveReadings& r, double within) {
        const Reference reference[] = {{"Fs", 17.44, r.Fs},
                                       {"Qms", 11.51, ReadingsQms(r, re)},
                                       {"Qes", 0.242, ReadingsQes(r, re)}};
        for (const Reference& p : reference) {
            const QString what = QString("%1 %2: %3 against the author's %4")
                                     .arg(source, p.name)
                                     .arg(p.found)
                                     .arg(p.author);
            qInfo().noquote() << what;
            QVERIFY2(Relative(p.found, p.author) < within, qPrintable(what));
        }
    };
    agree("the curve on its points", ReadOnPoints(curve, re), 0.005);
    agree("the fitted model on the curve's points", ReadOnPoints(SampleModel(fit.model, curve), re),
          0.02);
}

// The maker's typical values (one unit at low level): Fs 680 Hz ±15 %, Qms 2.7 and Qes 1.88,
// ±20 %. Qes misses by 37 %, and the unit measured is why: with the maker's Re, Qms and Qes the
// peak would stand at Re·(1 + Qms/Qes) = 7.8 Ω, and this unit's curve peaks at 6.7 Ω, a reading
// that needs no model. The curve was measured by a builder on one unit in his finished cabinet
// (the tweeter has its own sealed chamber, so the cabinet does not load it), with a 100 Ω sense
// resistor; it does not contradict the maker's Re (its lowest |Z| is 3.39 Ω, at 1.9 kHz), and no
// plausible Re brings Qes near the maker's: held 10 % lower, at 2.9 Ω, the fit's Qes is still
// 25 % above it. So the unit's Res = Bl²/Rms is lower than the maker's typical one.
void TestRealCurves::sb26adc() {
    const Curve curve = Read("sb26adc-c000-4-baffle.zma");
    const double re = 3.2;
    const CurveReadings readings = FindReadings(curve, re);
    const ModelFit fit = FitModel(curve, readings, re);
    QVERIFY(FitGoodForFields(fit));
    const CurveReadings fields = ForFields(fit, readings);
    QVERIFY(Relative(fields.Fs, 680) < 0.15);
    QVERIFY(Relative(ReadingsQms(fields, re), 2.7) < 0.20);
    const double makersPeak = re * (1 + 2.7 / 1.88);
    QVERIFY(readings.Rmax < 0.9 * makersPeak);
    QVERIFY(Relative(ReadingsQes(fields, re), 1.88) > 0.2);
    QVERIFY(!CheckRe(curve, re));
    const double lowRe = 0.9 * re;
    const ModelFit lowReFit = FitModel(curve, FindReadings(curve, lowRe), lowRe);
    QVERIFY(FitGoodForFields(lowReFit));
    QVERIFY(ElectricalQ(lowReFit.model) > 1.2 * 1.88);
}

// Mms from the joint fit of the free curve and the one with 100 g, and from the two peaks as the
// hand method takes them, agree within their uncertainties (twice the combined standard error).
void TestRealCurves::ls10WeightedTogether() {
    const Curve free = Read("dayton-ls10-44-free.txt");
    const Curve loaded = Read("dayton-ls10-44-m100g.txt");
    const double re = 7.41, mass = 100.0;
    const CurveReadings readings = FindReadings(free, re);
    const ModelFit fit = FitModel(free, readings, re, {{&loaded, mass}});
    QVERIFY(FitGoodForFields(fit));
    QVERIFY(fit.mms && fit.mmsError > 0 && fit.mmsError < 0.05 * *fit.mms);
    // One suspension for both curves, its creep making the loss depend on the frequency: the
    // joint Qms is the free curve's own. Without creep, one shared loss pulled it 8 % down.
    const double freeQms = FitModel(free, readings, re).model.Qms;
    qInfo() << "Qms: joint" << fit.model.Qms << "free curve alone" << freeQms;
    QVERIFY(std::abs(fit.model.Qms / freeQms - 1) < 0.02);

    // The readings' Fs scatter, one standard deviation, as the comparison estimates it on each
    // curve's own fit.
    const auto fsSpread = [&](const Curve& curve) {
        const CurveReadings r = FindReadings(curve, re);
        const ModelFit single = FitModel(curve, r, re);
        const Comparison fs = CompareReadingsAndFit(curve, r, single, re).front();
        return fs.noise / 3 / fs.fromFit;
    };
    const double ratio = readings.Fs / FindResonance(loaded, re).Fs;
    const double readingsMms = mass / (ratio * ratio - 1);
    const double readingsError = readingsMms * 2 * ratio * ratio / (ratio * ratio - 1) *
                                 std::hypot(fsSpread(free), fsSpread(loaded));
    const QString what = QString("Mms: fit %1 +/- %2 g, readings %3 +/- %4 g")
                             .arg(*fit.mms)
                             .arg(fit.mmsError)
                             .arg(readingsMms)
                             .arg(readingsError);
    qInfo().noquote() << what;
    QVERIFY2(std::abs(*fit.mms - readingsMms) < 2 * std::hypot(fit.mmsError, readingsError),
             qPrintable(what));
}

QTEST_GUILESS_MAIN(TestRealCurves)
#include "tst_real_curves.moc"
