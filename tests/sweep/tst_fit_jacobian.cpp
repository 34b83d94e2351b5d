// The fit's hand-written Jacobian against central differences of its own residuals, as numeric
// libraries check their derivatives: every element, for the plain and the lossy coil, with and
// without the phase, at a model away from the curve's so that no residual is trivially zero.
#include "sweep/driver_model.h"
#include "sweep/model_fit.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

using namespace vufelor::sweep;

Q_DECLARE_METATYPE(DriverModel)

namespace {

// 120 points from 10 Hz to 20 kHz of the driver's own impedance.
Curve CurveOf(const DriverModel& driver, bool phase) {
    Curve curve;
    curve.hasPhase = phase;
    for (int i = 0; i < 120; ++i) {
        const double f = 10 * std::pow(2000.0, i / 119.0);
        const std::complex<double> z = Impedance(driver, f);
        curve.points.push_back({f, std::abs(z), phase ? std::arg(z) * 180 / std::numbers::pi : 0});
    }
    return curve;
}

double& Parameter(DriverModel& model, int k) {
    double* const order[] = {&model.Re,  &model.Le, &model.Res,
                             &model.Qms, &model.Fs, &model.LeExponent};
    return *order[k];
}

} // namespace

class TestFitJacobian : public QObject {
    Q_OBJECT

private slots:
    void matchesCentralDifferences_data() {
        QTest::addColumn<DriverModel>("at");
        QTest::addColumn<bool>("lossy");
        QTest::addColumn<bool>("phase");
        // The curve's driver: Re 6.2, Le 1 mH, Res 36, Qms 5.4, Fs 48 Hz, a plain coil.
        const DriverModel plain{6.4, 0.0012, 31.0, 4.6, 51.0, 1.0};
        const DriverModel lossy{6.4, 0.02, 31.0, 4.6, 51.0, 0.62};
        QTest::newRow("plain coil, with phase") << plain << false << true;
        QTest::newRow("plain coil, magnitude only") << plain << false << false;
        QTest::newRow("lossy coil, with phase") << lossy << true << true;
        QTest::newRow("lossy coil, magnitude only") << lossy << true << false;
    }
    void matchesCentralDifferences() {
        QFETCH(DriverModel, at);
        QFETCH(bool, lossy);
        QFETCH(bool, phase);
        const Curve curve = CurveOf({6.2, 0.001, 36.0, 5.4, 48.0, 1.0}, phase);
        const FitLinearisation linear = LineariseFit(curve, at, lossy);
        const std::size_t rows = curve.points.size() * (phase ? 2 : 1);
        const int parameters = lossy ? 6 : 5;
        QCOMPARE(linear.residuals.size(), rows);
        QCOMPARE(linear.jacobian.size(), rows);

        for (int k = 0; k < parameters; ++k) {
            // A relative step near the cube root of the double's precision keeps both the
            // truncation and the rounding of the central difference near 1e-10.
            const double h = 1e-5 * std::fabs(Parameter(at, k));
            DriverModel up = at, down = at;
            Parameter(up, k) += h;
            Parameter(down, k) -= h;
            const std::vector<double> above = LineariseFit(curve, up, lossy).residuals;
            const std::vector<double> below = LineariseFit(curve, down, lossy).residuals;
            double column = 0.0;
            for (std::size_t i = 0; i < rows; ++i) {
                column = std::max(column, std::fabs(linear.jacobian[i][std::size_t(k)]));
            }
            QVERIFY2(column > 0, qPrintable(QStringLiteral("column %1 is all zero").arg(k)));
            for (std::size_t i = 0; i < rows; ++i) {
                const double difference = (above[i] - below[i]) / (2 * h);
                const double written = linear.jacobian[i][std::size_t(k)];
                QVERIFY2(std::fabs(difference - written) <= 1e-6 * column,
                         qPrintable(QStringLiteral("row %1, parameter %2: %3 written, %4 by "
                                                   "differences")
                                        .arg(i)
                                        .arg(k)
                                        .arg(written, 0, 'g', 12)
                                        .arg(difference, 0, 'g', 12)));
            }
        }
    }
};

QTEST_APPLESS_MAIN(TestFitJacobian)
#include "tst_fit_jacobian.moc"
