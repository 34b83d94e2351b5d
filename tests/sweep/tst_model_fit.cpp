// The model fit: Re held, each coil the semi-inductance can stand for, the joint fit of weighted
// curves, the rating, and the readings taken on the fitted driver. The curves come from the model
// itself with 1 % seeded noise.
#include "sweep/fitted_readings.h"
#include "sweep/model_fit.h"
#include "sweep/readings.h"

#include <QtTest>

#include <cmath>
#include <numbers>
#include <random>

using namespace vufelor::sweep;

namespace {

Curve Measured(const DriverModel& driver, double massFactor = 1.0, double noise = 0.01,
               unsigned seed = 11) {
    std::mt19937 random(seed);
    std::normal_distribution<double> scatter(0.0, noise);
    Curve curve;
    curve.hasPhase = true;
    for (int i = 0; i < 331; ++i) {
        const double f = 10 * std::pow(10.0, i / 100.0);
        const std::complex<double> z = Impedance(driver, f, massFactor);
        curve.points.push_back({f, std::abs(z) * (1 + scatter(random)),
                                (std::arg(z) + scatter(random)) * 180 / std::numbers::pi});
    }
    return curve;
}

// A 6.5" mid-woofer; its coil as each kind writes it, about 0.5 mH at 1 kHz.
DriverModel Driver(CoilKind coil) {
    DriverModel d = ModelFromParameters(6.1, 37.0, 2.59, 0.44, 0.5);
    d.coil = coil;
    if (coil == CoilKind::LR2) {
        d.Le = 0.25e-3;
        d.L2 = 0.6e-3;
        d.R2 = 4.0;
    } else if (coil == CoilKind::Semi) {
        d.Le = 0.2e-3;
        d.L2 = 1.5e-3;
        d.R2 = 12.0;
        d.K = 0.08;
    }
    return d;
}

QString Compared(const char* name, double found, double error, double truth) {
    return QString("%1 %2 +/- %3, truth %4").arg(name).arg(found).arg(error).arg(truth);
}

} // namespace

class TestModelFit : public QObject {
    Q_OBJECT

private slots:
    void recoversTheDriver_data();
    void recoversTheDriver();
    void jointFitGivesTheMovingMass();
    void rates_data();
    void rates();
    void fittedReadingsGiveBackTheFit();
};

void TestModelFit::recoversTheDriver_data() {
    QTest::addColumn<int>("coil");
    QTest::newRow("plain inductance") << int(CoilKind::Plain);
    QTest::newRow("LR-2") << int(CoilKind::LR2);
    QTest::newRow("semi-inductance") << int(CoilKind::Semi);
}

// Whatever the coil, the semi-inductance follows it: the driver within four standard errors,
// Re exactly as given, and the residual at the noise.
void TestModelFit::recoversTheDriver() {
    QFETCH(int, coil);
    const DriverModel driver = Driver(static_cast<CoilKind>(coil));
    const Curve curve = Measured(driver);
    const ModelFit fit = FitModel(curve, FindReadings(curve, driver.Re), driver.Re);

    QCOMPARE(fit.model.Re, driver.Re);
    QCOMPARE(fit.rating, FitRating::Excellent);
    QVERIFY2(std::abs(fit.noise - 0.01) < 0.002, qPrintable(QString::number(fit.noise)));
    const struct {
        const char* name;
        double found, error, truth;
    } checks[] = {{"Fs", fit.model.Fs, fit.fsError, driver.Fs},
                  {"Qms", fit.model.Qms, fit.qmsError, driver.Qms},
                  {"Qes", ElectricalQ(fit.model), fit.qesError, ElectricalQ(driver)}};
    for (const auto& c : checks) {
        const QString what = Compared(c.name, c.found, c.error, c.truth);
        QVERIFY2(c.error > 0 && c.error < 0.05 * c.truth, qPrintable(what));
        QVERIFY2(std::abs(c.found - c.truth) < 4 * c.error, qPrintable(what));
    }
    QVERIFY(std::abs(InductanceAt1kHzMillihenry(fit.model) / InductanceAt1kHzMillihenry(driver) -
                     1) < 0.05);
}

// A free curve and two with weights of 10 g and 20 g (Mms 15 g): one model for all three, the
// weights changing the mass alone.
void TestModelFit::jointFitGivesTheMovingMass() {
    const DriverModel driver = Driver(CoilKind::Semi);
    const double mms = 15.0;
    const Curve free = Measured(driver, 1.0, 0.01, 1);
    const Curve light = Measured(driver, 1 + 10 / mms, 0.01, 2);
    const Curve heavy = Measured(driver, 1 + 20 / mms, 0.01, 3);
    const ModelFit fit =
        FitModel(free, FindReadings(free, driver.Re), driver.Re, {{&light, 10.0}, {&heavy, 20.0}});

    QVERIFY(fit.mms.has_value());
    const QString what = Compared("Mms", *fit.mms, fit.mmsError, mms);
    QVERIFY2(fit.mmsError > 0 && fit.mmsError < 0.02 * mms, qPrintable(what));
    QVERIFY2(std::abs(*fit.mms - mms) < 4 * fit.mmsError, qPrintable(what));
    QVERIFY(std::abs(fit.model.Fs - driver.Fs) < 4 * fit.fsError);
    const QString qms = Compared("Qms", fit.model.Qms, fit.qmsError, driver.Qms);
    QVERIFY2(std::abs(fit.model.Qms - driver.Qms) < 4 * fit.qmsError, qPrintable(qms));
    QCOMPARE(fit.loadedFs.size(), 2u);
    QVERIFY(std::abs(fit.loadedFs[1] / (driver.Fs / std::sqrt(1 + 20 / mms)) - 1) < 0.005);
    QCOMPARE(fit.rating, FitRating::Excellent);
}

void TestModelFit::rates_data() {
    QTest::addColumn<double>("residual");
    QTest::addColumn<double>("noise");
    QTest::addColumn<int>("rating");
    QTest::newRow("at the noise") << 0.011 << 0.01 << int(FitRating::Excellent);
    QTest::newRow("twice the noise") << 0.02 << 0.01 << int(FitRating::Good);
    QTest::newRow("five times") << 0.05 << 0.01 << int(FitRating::Fair);
    QTest::newRow("ten times") << 0.1 << 0.01 << int(FitRating::Poor);
    QTest::newRow("a quiet curve, small residual") << 0.004 << 1e-6 << int(FitRating::Excellent);
    QTest::newRow("a quiet curve, large residual") << 0.05 << 1e-6 << int(FitRating::Poor);
    QTest::newRow("not a number") << std::nan("") << 0.01 << int(FitRating::Poor);
}

void TestModelFit::rates() {
    QFETCH(double, residual);
    QFETCH(double, noise);
    QFETCH(int, rating);
    QCOMPARE(int(RateFit(residual, noise)), rating);
}

// The window's own formulas on the fitted driver's readings give the fit's Qms and Qes.
void TestModelFit::fittedReadingsGiveBackTheFit() {
    ModelFit fit;
    fit.model = Driver(CoilKind::Semi);
    const CurveReadings r = FittedReadings(fit, 7.5);
    // L = √(Z1k² − Re²)/6.28 (mH, the window's formula) is the fitted coil's at 1 kHz.
    QVERIFY(r.Z1k.has_value());
    const double l = std::sqrt(*r.Z1k * *r.Z1k - fit.model.Re * fit.model.Re) / 6.28;
    QVERIFY(std::abs(l / InductanceAt1kHzMillihenry(fit.model) - 1) < 1e-12);
    QVERIFY(!FittedReadings(fit, std::nullopt).Z1k);
    QVERIFY(r.F1 < r.Fs && r.Fs < r.F2);
    QVERIFY(std::abs(ReadingsQms(r, fit.model.Re) / fit.model.Qms - 1) < 1e-12);
    QVERIFY(std::abs(ReadingsQes(r, fit.model.Re) / ElectricalQ(fit.model) - 1) < 1e-12);
    // F1 and F2 are where the motional part alone crosses R12.
    for (const double f : {r.F1, r.F2}) {
        QVERIFY(std::abs(std::abs(fit.model.Re + MotionalImpedance(fit.model, f)) / r.R12 - 1) <
                1e-12);
    }
}

QTEST_GUILESS_MAIN(TestModelFit)
#include "tst_model_fit.moc"
