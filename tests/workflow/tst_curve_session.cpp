// workflow::CurveSession: which readings the curves of one driver put into the fields, and when a
// curve starts a new driver. The curves come from the driver model; a slow ripple on |Z|, which
// no driver has, makes the fit only Fair or Poor.
#include "workflow/curve_session.h"

#include "calc/field_names.h"
#include "calc/steps.h"
#include "sweep/curve_error.h"
#include "sweep/driver_model.h"
#include "sweep/fitted_readings.h"

#include <QtTest>

#include <cmath>
#include <numbers>
#include <optional>

using vufelor::workflow::CurveOutcome;
using vufelor::workflow::CurveSession;
using vufelor::workflow::Source;
namespace sweep = vufelor::sweep;
namespace field = vufelor::calc::field;

namespace {

// A driver of Re 6.1 ohm, Fs 37 Hz, Qms 2.59, Qes 0.44, 0.48 mH, with a moving mass of 20 g.
constexpr double Re = 6.1, Fs = 37.0, Mms = 20.0;

// The driver's curve, 10 Hz to 20 kHz, with a weight of mass g on its cone and |Z| rippled by
// the given relative amplitude, three waves a decade.
sweep::Curve Measured(double mass = 0.0, double ripple = 0.0, double fs = Fs) {
    const sweep::DriverModel driver = sweep::ModelFromParameters(Re, fs, 2.59, 0.44, 0.48);
    sweep::Curve curve;
    curve.hasPhase = true;
    for (int i = 0; i <= 330; ++i) {
        const double f = 10 * std::pow(10.0, i / 100.0);
        const std::complex<double> z = sweep::Impedance(driver, f, 1 + mass / Mms);
        const double wave = 1 + ripple * std::sin(2 * std::numbers::pi * 3 * std::log10(f));
        curve.points.push_back({f, std::abs(z) * wave, std::arg(z) * 180 / std::numbers::pi});
    }
    return curve;
}

bool Near(double value, double truth, double relative = 0.002) {
    return std::abs(value / truth - 1) < relative;
}

QString Readings(const sweep::CurveReadings& r) {
    return QStringLiteral("Fs %1 Rmax %2 F1 %3 F2 %4 Z1k %5")
        .arg(r.Fs)
        .arg(r.Rmax)
        .arg(r.F1)
        .arg(r.F2)
        .arg(r.Z1k.value_or(-1));
}

// The readings the fields get, against the ones they should come from.
void CompareReadings(const sweep::CurveReadings& got, const sweep::CurveReadings& want) {
    QCOMPARE(Readings(got), Readings(want));
}

} // namespace

class TestCurveSession : public QObject {
    Q_OBJECT

private slots:
    void theFieldsGet_data();
    void theFieldsGet();
    void withoutAFitTheHandReadings();
    void aNewFreeCurveClearsTheEarlierDriversWeight();
    void weightedCurvesFirstAreTheSameDriver();
    void aWeightedCurveWithAnotherReLeavesTheFreeOneOut();
    void aCurveWithoutReadingsChangesNothing();
};

// Ripple amplitudes that the fit rates Fair and Poor.
constexpr double FairRipple = 0.035, PoorRipple = 0.1;

void TestCurveSession::theFieldsGet_data() {
    QTest::addColumn<double>("ripple");        // of every curve; < 0: no free curve
    QTest::addColumn<QList<double>>("masses"); // of the weighted curves after it; 0: not typed
    QTest::addColumn<int>("freeSource");       // -1: Fs, Rmax, F1, F2 and Z1k left alone
    QTest::addColumn<int>("loadedSource");     // -1: FsLoaded left alone
    QTest::addColumn<double>("mass");          // the weight that goes with FsLoaded; 0: none

    const int fitted = int(Source::FittedModel), notGood = int(Source::FitNotGood);
    QTest::newRow("free, fit Excellent") << 0.0 << QList<double>{} << fitted << -1 << 0.0;
    QTest::newRow("free, fit only Fair") << FairRipple << QList<double>{} << notGood << -1 << 0.0;
    QTest::newRow("free, fit Poor") << PoorRipple << QList<double>{} << notGood << -1 << 0.0;
    QTest::newRow("free and weighted, fit Excellent")
        << 0.0 << QList<double>{20} << fitted << fitted << 20.0;
    QTest::newRow("free and weighted, fit only Fair")
        << FairRipple << QList<double>{20} << notGood << notGood << 20.0;
    QTest::newRow("two weights: the latest one's")
        << 0.0 << QList<double>{20, 40} << fitted << fitted << 40.0;
    QTest::newRow("weight not typed")
        << 0.0 << QList<double>{0} << fitted << int(Source::WeightNotTyped) << 0.0;
    QTest::newRow("the latest weight not typed")
        << 0.0 << QList<double>{20, 0} << fitted << int(Source::WeightNotTyped) << 0.0;
    QTest::newRow("weighted without a free curve")
        << -1.0 << QList<double>{20} << -1 << int(Source::NoFreeCurve) << 20.0;
}

// Every curve opened so far is fitted at once; Good or better gives the fitted driver's
// readings, else the readings off the points. FsLoaded is the latest weighted curve's.
void TestCurveSession::theFieldsGet() {
    QFETCH(double, ripple);
    QFETCH(QList<double>, masses);
    QFETCH(int, freeSource);
    QFETCH(int, loadedSource);
    QFETCH(double, mass);

    CurveSession session;
    if (ripple >= 0) {
        session.OpenFree(Measured(0.0, ripple), Re);
    }
    for (const double m : masses) {
        session.OpenWeighted(Measured(m, std::max(ripple, 0.0)), Re, m);
    }
    const CurveOutcome& outcome = session.outcome();
    const vufelor::workflow::DriverCurves& curves = session.curves();
    QCOMPARE(outcome.newDriver, false);
    QCOMPARE(outcome.fit.has_value(), ripple >= 0); // every curve with a free one is fitted
    if (outcome.fit) {
        const sweep::FitRating rating = ripple == 0            ? sweep::FitRating::Excellent
                                        : ripple == FairRipple ? sweep::FitRating::Fair
                                                               : sweep::FitRating::Poor;
        QCOMPARE(outcome.fit->rating, rating);
    }

    QCOMPARE(outcome.fields.free.has_value(), freeSource >= 0);
    if (freeSource >= 0) {
        QCOMPARE(int(outcome.freeSource), freeSource);
        if (outcome.freeSource == Source::FittedModel) {
            QVERIFY(sweep::FitGoodForFields(*outcome.fit));
            CompareReadings(*outcome.fields.free,
                            sweep::FittedReadings(*outcome.fit, curves.readings.Z1k));
            QVERIFY(Near(outcome.fields.free->Fs, Fs));
        } else {
            QVERIFY(!sweep::FitGoodForFields(*outcome.fit));
            CompareReadings(*outcome.fields.free, curves.readings);
        }
        // From the curve when it reaches 1 kHz: measured, or the fitted coil's through L's formula.
        QCOMPARE(outcome.fields.free->Z1k.has_value(), curves.readings.Z1k.has_value());
    }

    QCOMPARE(outcome.fields.fsLoaded.has_value(), loadedSource >= 0);
    if (loadedSource >= 0) {
        QCOMPARE(int(outcome.loadedSource), loadedSource);
        const double latest = masses.back();
        if (outcome.loadedSource == Source::FittedModel) {
            // The fit's own resonance of the latest curve, not of an earlier one.
            QCOMPARE(*outcome.fields.fsLoaded, outcome.fit->loadedFs.back());
            QVERIFY(Near(*outcome.fields.fsLoaded, Fs / std::sqrt(1 + latest / Mms)));
        } else {
            QCOMPARE(*outcome.fields.fsLoaded, curves.weighted.back().peak.Fs);
        }
    }
    QCOMPARE(outcome.fields.mass.value_or(0.0), mass);
    QCOMPARE(outcome.fields.clearWeight, false);
}

// When the model cannot be fitted, the readings off the points, and FsLoaded off the peak.
void TestCurveSession::withoutAFitTheHandReadings() {
    vufelor::workflow::DriverCurves curves;
    curves.re = Re;
    vufelor::workflow::SetFreeCurve(curves, Measured());
    vufelor::workflow::AddWeightedCurve(curves, Measured(20), 20);
    const CurveOutcome outcome = vufelor::workflow::DecideFields(curves, std::nullopt);
    QCOMPARE(outcome.freeSource, Source::NoFit);
    QCOMPARE(outcome.loadedSource, Source::NoFit);
    CompareReadings(*outcome.fields.free, curves.readings);
    QCOMPARE(*outcome.fields.fsLoaded, curves.weighted.back().peak.Fs);
    QCOMPARE(outcome.fields.mass.value_or(0.0), 20.0);
}

// After one driver's curves, the next driver's free-air curve empties the weight and FsLoaded:
// kept, they would give the new driver the old one's moving mass (a negative Mms and Vas when
// the old FsLoaded lies above the new Fs). The first free curve leaves a typed weight alone.
void TestCurveSession::aNewFreeCurveClearsTheEarlierDriversWeight() {
    vufelor::calc::FieldTable fields;
    fields.setText(field::Re, "6.1");
    fields.setText(field::Diameter, "0.13");
    fields.setText(field::AddedMass, "20");
    CurveSession session;
    const CurveOutcome& first = session.OpenFree(Measured(), Re);
    QVERIFY(!first.newDriver && !first.fields.clearWeight);
    vufelor::workflow::FillFields(fields, first.fields);
    QCOMPARE(fields.text(field::AddedMass), std::string("20"));
    vufelor::workflow::FillFields(fields, session.OpenWeighted(Measured(20), Re, 20).fields);
    QVERIFY(Near(std::stod(fields.text(field::FsLoaded)), Fs / std::sqrt(2.0)));

    // The next driver resonates at 21 Hz, below the first one's 26.2 Hz with the weight.
    const CurveOutcome& next = session.OpenFree(Measured(0.0, 0.0, 21.0), Re);
    QVERIFY(next.newDriver && next.fields.clearWeight);
    QVERIFY(!next.fields.fsLoaded && !next.fields.mass);
    QVERIFY(session.curves().weighted.empty());
    QVERIFY(!next.fit->mms); // fitted alone
    vufelor::workflow::FillFields(fields, next.fields);
    QCOMPARE(fields.text(field::AddedMass), std::string());
    QCOMPARE(fields.text(field::FsLoaded), std::string());
    QVERIFY(Near(std::stod(fields.text(field::Fs)), 21.0));

    // Both steps then refuse the moving mass instead of making one up.
    vufelor::calc::SpeakerRecord record;
    vufelor::calc::ElectricalStep(record, fields);
    vufelor::calc::MechanicalStep(record, fields);
    QCOMPARE(fields.text(field::Mms), std::string(vufelor::calc::FailureMarker));
    QCOMPARE(fields.text(field::Vas), std::string(vufelor::calc::FailureMarker));
}

// The weighted curve may be measured first: the free curve opened after it, with the same Re,
// joins it, and the fields get what the other order gives them.
void TestCurveSession::weightedCurvesFirstAreTheSameDriver() {
    CurveSession freeFirst, weightedFirst;
    freeFirst.OpenFree(Measured(), Re);
    const CurveOutcome a = freeFirst.OpenWeighted(Measured(20), Re, 20);
    weightedFirst.OpenWeighted(Measured(20), Re, 20);
    const CurveOutcome b = weightedFirst.OpenFree(Measured(), Re);

    QVERIFY(!b.newDriver && !b.fields.clearWeight);
    QCOMPARE(weightedFirst.curves().weighted.size(), std::size_t(1));
    QCOMPARE(b.freeSource, Source::FittedModel);
    QCOMPARE(b.loadedSource, Source::FittedModel);
    QVERIFY(b.fit->mms && Near(*b.fit->mms, Mms));
    CompareReadings(*b.fields.free, *a.fields.free);
    QCOMPARE(b.fields.fsLoaded, a.fields.fsLoaded);
    QCOMPARE(b.fields.mass, a.fields.mass);
}

// The free curve's readings depend on Re: a weighted curve read with another Re is not fitted
// with it, and the outcome says why.
void TestCurveSession::aWeightedCurveWithAnotherReLeavesTheFreeOneOut() {
    CurveSession session;
    session.OpenFree(Measured(), Re);
    const CurveOutcome& outcome = session.OpenWeighted(Measured(20), 5.9, 20);
    QCOMPARE(outcome.loadedSource, Source::FreeReadWithOtherRe);
    QVERIFY(!outcome.fields.free && !outcome.fit);
    QCOMPARE(*outcome.fields.fsLoaded, session.curves().weighted.back().peak.Fs);
    QVERIFY(!session.curves().free);
    // The free curve opened again with that Re joins the weighted one.
    const CurveOutcome& again = session.OpenFree(Measured(), 5.9);
    QVERIFY(!again.newDriver);
    QVERIFY(again.fit && again.fit->mms);
}

// A curve whose readings cannot be found throws, and the session keeps what it had.
void TestCurveSession::aCurveWithoutReadingsChangesNothing() {
    CurveSession session;
    session.OpenFree(Measured(), Re);
    const CurveOutcome before = session.outcome();
    const sweep::Curve flat = Measured(0.0, 0.0, 1e6); // its resonance far above its points
    QVERIFY_THROWS_EXCEPTION(sweep::CurveError, session.OpenWeighted(flat, Re, 20));
    QVERIFY_THROWS_EXCEPTION(sweep::CurveError, session.OpenFree(flat, Re));
    QVERIFY(session.curves().free && session.curves().weighted.empty());
    QCOMPARE(session.outcome().freeSource, before.freeSource);
    QCOMPARE(session.outcome().fields.free->Fs, before.fields.free->Fs);
    QCOMPARE(session.curves().re, Re);
}

QTEST_APPLESS_MAIN(TestCurveSession)
#include "tst_curve_session.moc"
