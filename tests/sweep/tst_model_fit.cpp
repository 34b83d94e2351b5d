// The choice between a plain and a lossy coil inductance. ngspice's inductor is a plain one, so
// the lossy curves come from the model itself, with 1 % seeded noise.
#include "sweep/model_fit.h"
#include "sweep/readings.h"

#include <QtTest>

#include <cmath>
#include <numbers>
#include <random>

using namespace vufelor::sweep;

namespace {

Curve Measured(const DriverModel& driver) {
    std::mt19937 random(11);
    std::normal_distribution<double> scatter(0.0, 0.01);
    Curve curve;
    curve.hasPhase = true;
    for (int i = 0; i <= 330; ++i) {
        const double f = 10 * std::pow(10.0, i / 100.0);
        const std::complex<double> z = Impedance(driver, f);
        curve.points.push_back({f, std::abs(z) * (1 + scatter(random)),
                                (std::arg(z) + scatter(random)) * 180 / std::numbers::pi});
    }
    return curve;
}

} // namespace

class TestModelFit : public QObject {
    Q_OBJECT

private slots:
    void choosesTheCoil_data();
    void choosesTheCoil();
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

QTEST_GUILESS_MAIN(TestModelFit)
#include "tst_model_fit.moc"
