// The choice between a plain and a lossy coil inductance. ngspice's inductor is a plain one, so
// the lossy curves come from the model itself, with 1 % seeded noise.
#include "sweep/model_fit.h"
#include "sweep/readings.h"

#include <QtTest>

#include <cmath>
#include <numbers>
#include <random>
#include <thread>

using namespace vufelor::sweep;

namespace {

Curve Measured(const DriverModel& driver, int points = 331, bool phase = true) {
    std::mt19937 random(11);
    std::normal_distribution<double> scatter(0.0, 0.01);
    Curve curve;
    curve.hasPhase = phase;
    for (int i = 0; i < points; ++i) {
        const double f = 10 * std::pow(10.0, i / 100.0);
        const std::complex<double> z = Impedance(driver, f);
        curve.points.push_back({f, std::abs(z) * (1 + scatter(random)),
                                (std::arg(z) + scatter(random)) * 180 / std::numbers::pi});
        if (!phase)
            curve.points.back().phase = 0;
    }
    return curve;
}

ModelFit Fit(const Curve& curve, double re) {
    return FitModel(curve, FindReadings(curve, re), re);
}

} // namespace

class TestModelFit : public QObject {
    Q_OBJECT

private slots:
    void choosesTheCoil_data();
    void choosesTheCoil();
    void dependsOnNoEarlierFit();
};

void TestModelFit::choosesTheCoil_data() {
    QTest::addColumn<double>("exponent");
    QTest::addColumn<double>("le");
    QTest::addColumn<bool>("lossy");

    // Le·(jω)^n with |Le·ω^n| of about 1 ohm at 1 kHz in the lossy rows.
    QTest::newRow("plain 0.5 mH") << 1.0 << 0.5e-3 << false;
    QTest::newRow("lossy, n = 0.7") << 0.7 << std::pow(2 * std::numbers::pi * 1000, -0.7) << true;
    QTest::newRow("lossy, n = 0.5") << 0.5 << std::pow(2 * std::numbers::pi * 1000, -0.5) << true;
}

void TestModelFit::choosesTheCoil() {
    QFETCH(double, exponent);
    QFETCH(double, le);
    QFETCH(bool, lossy);
    DriverModel driver = ModelFromParameters(6.1, 37.0, 2.59, 0.44, 0);
    driver.Le = le;
    driver.LeExponent = exponent;

    const Curve curve = Measured(driver);
    const ModelFit fit = FitModel(curve, FindReadings(curve, driver.Re), driver.Re);
    QCOMPARE(fit.lossy, lossy);
    QVERIFY2(std::abs(fit.model.LeExponent - exponent) < 0.02,
             qPrintable(QString::number(fit.model.LeExponent)));
    // Four standard errors, as for the simulated drivers.
    QVERIFY(std::abs(fit.model.Fs - driver.Fs) < 4 * fit.fsError);
    QVERIFY(std::abs(fit.model.Qms - driver.Qms) < 4 * fit.qmsError);
    QVERIFY(std::abs(ElectricalQ(fit.model) - ElectricalQ(driver)) < 4 * fit.qesError);
}

// The solver's arrays stay with the thread from one fit to the next: a fit after others of
// other sizes, with and without the phase, plain and lossy, must come out as in a thread that
// has fitted nothing yet, to the last bit.
void TestModelFit::dependsOnNoEarlierFit() {
    DriverModel lossyDriver = ModelFromParameters(6.1, 37.0, 2.59, 0.44, 0);
    lossyDriver.Le = std::pow(2 * std::numbers::pi * 1000, -0.7);
    lossyDriver.LeExponent = 0.7;
    const DriverModel plainDriver = ModelFromParameters(5.2, 52.0, 3.1, 0.5, 0.3);
    const Curve curve = Measured(plainDriver, 201, true);

    ModelFit fresh;
    std::thread([&] { fresh = Fit(curve, 5.2); }).join();

    for (const Curve& other : {Measured(lossyDriver, 600, true), Measured(plainDriver, 90, false),
                               Measured(lossyDriver, 331, false)})
        (void)Fit(other, 6.1);
    const ModelFit after = Fit(curve, 5.2);

    const double expected[] = {fresh.model.Re,    fresh.model.Le, fresh.model.Res,
                               fresh.model.Qms,   fresh.model.Fs, fresh.model.LeExponent,
                               fresh.relativeRms, fresh.noise,    fresh.fsError,
                               fresh.qmsError,    fresh.qesError};
    const double actual[] = {after.model.Re,    after.model.Le, after.model.Res,
                             after.model.Qms,   after.model.Fs, after.model.LeExponent,
                             after.relativeRms, after.noise,    after.fsError,
                             after.qmsError,    after.qesError};
    for (std::size_t k = 0; k < std::size(expected); ++k)
        QVERIFY2(actual[k] == expected[k], qPrintable(QString("value %1: %2 after other fits, %3 "
                                                              "in a fresh thread")
                                                          .arg(k)
                                                          .arg(actual[k], 0, 'g', 17)
                                                          .arg(expected[k], 0, 'g', 17)));
    QCOMPARE(after.lossy, fresh.lossy);
    QCOMPARE(after.evaluations, fresh.evaluations);
    QVERIFY(std::abs(after.model.Fs - plainDriver.Fs) < 4 * after.fsError);
}

QTEST_GUILESS_MAIN(TestModelFit)
#include "tst_model_fit.moc"
