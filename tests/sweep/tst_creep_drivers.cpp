// Drivers whose suspension creeps, built here from their physical parts (mass, compliance,
// mechanical resistance, Bl, the coil) and not through the fit's own model: the joint fit of a
// free curve and two weighted ones must give back the driver's parameters as they are defined at
// its resonance.
#include "sweep/force_factor.h"
#include "sweep/model_fit.h"
#include "sweep/readings.h"

#include <QtTest>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

using namespace vufelor::sweep;

namespace {

using Complex = std::complex<double>;

struct PhysicalDriver {
    const char* name;
    double re;   // ohm
    double mms;  // kg
    double c0;   // m/N, the compliance at the creep's transition
    double r0;   // N·s/m
    double bl;   // T·m
    double beta; // the creep
    double le;   // H, the coil's inductance at 1 kHz, about
    bool ladder; // the coil: an RL ladder, else Thorborg–Futtrup's semi-inductance
};

const PhysicalDriver Drivers[] = {
    {"6.5\" woofer, creep 0.1", 5.6, 0.015, 1.0e-3, 0.9, 6.5, 0.10, 0.5e-3, false},
    {"10\" woofer, creep 0.15", 7.4, 0.130, 0.11e-3, 2.5, 11.0, 0.15, 3.0e-3, false},
    {"12\" woofer, creep 0.05, Qms 12", 5.8, 0.110, 0.7e-3, 0.4, 14.0, 0.05, 1.5e-3, false},
    {"6.5\" woofer, creep 0.1, ladder coil", 5.6, 0.015, 1.0e-3, 0.9, 6.5, 0.10, 0.5e-3, true},
    {"10\" woofer, creep 0.15, ladder coil", 7.4, 0.130, 0.11e-3, 2.5, 11.0, 0.15, 3.0e-3, true},
    {"6.5\" woofer without creep", 5.6, 0.015, 1.0e-3, 1.2, 6.5, 0.0, 0.5e-3, false},
};

Complex Coil(const PhysicalDriver& d, double omega) {
    const Complex s(0.0, omega);
    if (d.ladder) {
        // Le/3, then five sections R ‖ L with corners at 200 Hz·4^k, R doubling: a pole piece's
        // eddy currents, rising as √f between the corners.
        Complex z = s * (d.le / 3);
        for (int k = 0; k < 5; ++k) {
            const double r = d.le / 0.5e-3 * std::pow(2.0, k);
            const double l = r / (2 * std::numbers::pi * 200 * std::pow(4.0, k));
            z += s * l * r / (r + s * l);
        }
        return z;
    }
    const double le = 0.4 * d.le, l2 = 3 * d.le, r2 = 12 * d.le / 0.5e-3, k = 0.16 * d.le / 0.5e-3;
    return s * le + 1.0 / (1.0 / r2 + 1.0 / (s * l2) + 1.0 / (k * std::sqrt(s)));
}

// Zmech = s·M + R0 + 1/(s·C0·(1 + β·ln(1 + ω0/s))).
Complex Mechanical(const PhysicalDriver& d, double mass, double omega, double omega0) {
    const Complex s(0.0, omega);
    return s * mass + d.r0 + 1.0 / (s * d.c0 * (1.0 + d.beta * std::log(1.0 + omega0 / s)));
}

// The resonance, where Im Zmech = 0, found by bisection; ω0 = 1.5·ωs, so the two are solved for
// together, by repeating until ωs stays put.
double FreeResonance(const PhysicalDriver& d, double& omega0) {
    double omegaS = 1 / std::sqrt(d.mms * d.c0);
    for (int round = 0; round < 100; ++round) {
        omega0 = 1.5 * omegaS;
        double low = omegaS / 3, high = omegaS * 3;
        for (int i = 0; i < 200; ++i) {
            const double middle = std::sqrt(low * high);
            (Mechanical(d, d.mms, middle, omega0).imag() < 0 ? low : high) = middle;
        }
        const double next = std::sqrt(low * high);
        if (std::abs(next - omegaS) < 1e-13 * omegaS) {
            break;
        }
        omegaS = next;
    }
    return omegaS;
}

struct Truth {
    double fs, qms, qes;
};

Truth TruthOf(const PhysicalDriver& d) {
    double omega0 = 0;
    const double omegaS = FreeResonance(d, omega0);
    const double rms = Mechanical(d, d.mms, omegaS, omega0).real();
    return {omegaS / (2 * std::numbers::pi), omegaS * d.mms / rms,
            omegaS * d.mms * d.re / (d.bl * d.bl)};
}

Curve Measured(const PhysicalDriver& d, double addedMass, double noise, unsigned seed) {
    double omega0 = 0;
    FreeResonance(d, omega0);
    std::mt19937 random(seed);
    std::normal_distribution<double> scatter(0.0, noise);
    Curve curve;
    curve.hasPhase = true;
    for (int i = 0; i < 331; ++i) {
        const double f = 10 * std::pow(10.0, i / 100.0);
        const double omega = 2 * std::numbers::pi * f;
        const Complex z =
            d.re + Coil(d, omega) + d.bl * d.bl / Mechanical(d, d.mms + addedMass, omega, omega0);
        curve.points.push_back({f, std::abs(z) * (1 + scatter(random)),
                                (std::arg(z) + scatter(random)) * 180 / std::numbers::pi});
    }
    return curve;
}

double Relative(double found, double truth) {
    return std::abs(found / truth - 1);
}

} // namespace

class TestCreepDrivers : public QObject {
    Q_OBJECT

private slots:
    void jointFitGivesTheDriver_data();
    void jointFitGivesTheDriver();
    void bandKeepsTheCoilOut();
    void forceFactorByFrequency_data();
    void forceFactorByFrequency();
};

void TestCreepDrivers::jointFitGivesTheDriver_data() {
    QTest::addColumn<int>("driver");
    QTest::addColumn<double>("noise");
    for (int i = 0; i < int(std::size(Drivers)); ++i) {
        QTest::newRow(QByteArray(Drivers[i].name) + ", exact") << i << 0.0;
        QTest::newRow(QByteArray(Drivers[i].name) + ", 0.5 % noise") << i << 0.005;
    }
}

// Free and with weights of half and all of the moving mass (Fs 18 % and 29 % lower). On exact
// curves with the semi-inductance coil the model is the driver, and the fit gives back the
// parameters as defined at the resonance to 0.1 %; with 0.5 % noise within 0.5 %. An R–L ladder
// is a coil the model can only approach: within 1 % on the band fitted. A driver without creep
// gives a creep near 0.
void TestCreepDrivers::jointFitGivesTheDriver() {
    QFETCH(int, driver);
    QFETCH(double, noise);
    const PhysicalDriver& d = Drivers[driver];
    const Truth truth = TruthOf(d);
    const double grams = 1000 * d.mms;
    const Curve free = Measured(d, 0.0, noise, 1);
    const Curve half = Measured(d, d.mms / 2, noise, 2);
    const Curve whole = Measured(d, d.mms, noise, 3);
    const CurveReadings readings = FindReadings(free, d.re);
    const ModelFit fit = FitModel(free, readings, d.re, {{&half, grams / 2}, {&whole, grams}});

    const double tolerance = d.ladder ? 0.01 : noise > 0 ? 0.005 : 0.001;
    const double found[] = {fit.model.Fs, fit.model.Qms, ElectricalQ(fit.model), *fit.mms};
    const double truths[] = {truth.fs, truth.qms, truth.qes, grams};
    const char* names[] = {"Fs", "Qms", "Qes", "Mms"};
    for (int k = 0; k < 4; ++k) {
        const QString what = QString("%1 %2, truth %3 (%4 %); creep %5, truth %6; %7")
                                 .arg(names[k])
                                 .arg(found[k])
                                 .arg(truths[k])
                                 .arg(100 * (found[k] / truths[k] - 1), 0, 'f', 3)
                                 .arg(fit.model.creep)
                                 .arg(d.beta)
                                 .arg(RatingName(fit.rating));
        qInfo().noquote() << what;
        QVERIFY2(Relative(found[k], truths[k]) < tolerance, qPrintable(what));
    }
    QVERIFY2(std::abs(fit.model.creep - d.beta) < (d.ladder ? 0.01 : 0.002),
             qPrintable(QString::number(fit.model.creep)));
    QVERIFY(fit.rating == FitRating::Excellent);
}

// Where a coil model misses, the band matters: fitted to 20 kHz, the ladder coil pulls the 10"
// woofer's Qms 3 % away; on the band the program fits, it stays within 1 %.
void TestCreepDrivers::bandKeepsTheCoilOut() {
    const PhysicalDriver& d = Drivers[4];
    const Truth truth = TruthOf(d);
    const double grams = 1000 * d.mms;
    const Curve free = Measured(d, 0.0, 0.0, 1), loaded = Measured(d, d.mms, 0.0, 3);
    const CurveReadings readings = FindReadings(free, d.re);
    const ModelFit banded = FitModel(free, readings, d.re, {{&loaded, grams}});
    ModelChoice whole;
    whole.bandTop = 0;
    const ModelFit everything = FitDriver(free, {{&loaded, grams}}, readings, d.re, whole);
    qInfo() << "Qms on the band" << banded.model.Qms << "to" << banded.bandTop << "Hz, on the whole"
            << everything.model.Qms << "to" << everything.bandTop << "Hz, truth" << truth.qms;
    QVERIFY(banded.bandTop <= FittedBand * readings.Fs);
    QCOMPARE(everything.bandTop, free.points.back().frequency);
    QVERIFY(Relative(banded.model.Qms, truth.qms) < 0.01);
    QVERIFY(Relative(everything.model.Qms, truth.qms) > 0.02);
}

void TestCreepDrivers::forceFactorByFrequency_data() {
    QTest::addColumn<int>("driver");
    QTest::addColumn<double>("noise");
    QTest::addColumn<double>("moved"); // the share of the second weight that moved with the cone
    for (const int i : {0, 1, 3}) {
        QTest::newRow(QByteArray(Drivers[i].name) + ", exact") << i << 0.0 << 1.0;
        QTest::newRow(QByteArray(Drivers[i].name) + ", 0.5 % noise") << i << 0.005 << 1.0;
        QTest::newRow(QByteArray(Drivers[i].name) + ", a weight 10 % light") << i << 0.005 << 0.9;
    }
}

// Bl from the three curves alone is the driver's, and one across the band; a weight that did not
// all move with the cone (or was typed wrong) makes it wander, and the check fails.
void TestCreepDrivers::forceFactorByFrequency() {
    QFETCH(int, driver);
    QFETCH(double, noise);
    QFETCH(double, moved);
    const PhysicalDriver& d = Drivers[driver];
    const double grams = 1000 * d.mms;
    const Curve free = Measured(d, 0.0, noise, 1);
    const Curve half = Measured(d, d.mms / 2, noise, 2);
    const Curve whole = Measured(d, moved * d.mms, noise, 3);
    const std::optional<ForceFactorCheck> check =
        CheckForceFactor(free, TruthOf(d).fs, half, grams / 2, whole, grams);
    QVERIFY(check.has_value());
    qInfo() << "Bl" << check->median << "truth" << d.bl << "spread" << check->spread << "over"
            << check->points.size() << "points";
    if (moved == 1.0) {
        QVERIFY(check->passes());
        QVERIFY(Relative(check->median, d.bl) < (noise > 0 ? 0.01 : 1e-6));
    } else {
        QVERIFY(!check->passes());
    }
}

QTEST_GUILESS_MAIN(TestCreepDrivers)
#include "tst_creep_drivers.moc"
