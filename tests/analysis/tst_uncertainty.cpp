// The propagated uncertainties against a Monte Carlo run of the window's own steps.
#include "readings.h"

#include "analysis/formulas.h"
#include "analysis/uncertainty.h"
#include "analysis/window_steps.h"

#include <QtTest>

#include <cmath>
#include <random>

using namespace vufelor::analysis;

// Checks the parsing of resolution texts, then tests first-order error propagation against
// randomly disturbed readings. The drawn readings pass through the window's steps and then the
// derivation of parameters, which needs the step results, while the centre and u come from the
// formulas at the undisturbed readings. The first half of the runs draws normal readings and
// counts results within ±u, and the second draws evenly spread ones and sums squared offsets. Both
// tallies are then judged for each quantity that follows the readings.
Q_DECLARE_METATYPE(vufelor::analysis::Resolutions)

class TestUncertainty : public QObject {
    Q_OBJECT

private slots:
    void parsesResolutions_data();
    void parsesResolutions();
    void monteCarlo_data();
    void monteCarlo();
};

void TestUncertainty::parsesResolutions_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("amount");
    QTest::addColumn<bool>("relative");
    QTest::newRow("amount") << "0.1" << true << 0.1 << false;
    QTest::newRow("percentage") << "1%" << true << 0.01 << true;
    QTest::newRow("zero") << "0" << true << 0.0 << false;
    QTest::newRow("negative") << "-0.1" << false << 0.0 << false;
    QTest::newRow("comma") << "0,1" << false << 0.0 << false;
    QTest::newRow("unit") << "0.1Hz" << false << 0.0 << false;
    QTest::newRow("lone percent") << "%" << false << 0.0 << false;
    QTest::newRow("empty") << "" << false << 0.0 << false;
}

void TestUncertainty::parsesResolutions() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    const auto parsed = ParseResolution(text.toStdString());
    QCOMPARE(parsed.has_value(), valid);
    // Rows of rejected texts hold placeholders in the last two columns, and parsed is empty there,
    // so both are read only for valid texts.
    if (valid) {
        QFETCH(double, amount);
        QFETCH(bool, relative);
        QCOMPARE(parsed->amount, amount);
        QCOMPARE(parsed->relative, relative);
    }
}

void TestUncertainty::monteCarlo_data() {
    QTest::addColumn<WindowInputs>("readings");
    QTest::addColumn<Resolutions>("resolutions");
    QTest::newRow("simple instruments") << GoodReadings << DefaultResolutions();
    Resolutions coarse = DefaultResolutions();
    for (Quantity q : {Quantity::Fs, Quantity::F1, Quantity::F2, Quantity::FsLoaded}) {
        // One percent of the reading itself: a reading of 50 gets 0.5, one of 30 gets 0.3.
        coarse[static_cast<std::size_t>(q)] = {0.01, true}; // a generator's dial
    }
    for (Quantity q : {Quantity::Re, Quantity::Rmax, Quantity::Z1k}) {
        coarse[static_cast<std::size_t>(q)] = {0.1, false}; // a 3½-digit meter
    }
    QTest::newRow("dial and 3.5-digit meter") << GoodReadings << coarse;
    QTest::newRow("light weight") << WindowInputs{6.2, 42.0, 48.0, 0.13, 7.5, 30.6, 57.7, 4.0, 38.0}
                                  << DefaultResolutions();
}

// Readings drawn around the nominal ones, run through both steps as the window runs them. With
// normally distributed readings the ±u interval of a first-order propagation holds 68% of the
// results; with readings spread evenly over their resolution, as the propagation assumes, the
// results' standard deviation is u.
void TestUncertainty::monteCarlo() {
    QFETCH(WindowInputs, readings);
    QFETCH(Resolutions, resolutions);
    const Values nominal = StepsByFormula(readings);
    const Values u = Uncertainties(readings, resolutions);

    constexpr int Samples = 6000;
    // The fixed seed makes a failure repeatable with the same standard library; another library's
    // distributions may draw other numbers.
    std::mt19937_64 random(20261216);
    std::array<int, QuantityCount> inside{};
    std::array<double, QuantityCount> sumOfSquares{};
    for (int run = 0; run < 2 * Samples; ++run) {
        const bool normal = run < Samples;
        WindowInputs drawn = readings;
        for (std::size_t i = 0; i < ReadingCount; ++i) {
            const double ui = StandardUncertainty(readings[i], resolutions[i]);
            if (normal) {
                drawn[i] += std::normal_distribution<double>(0, ui)(random);
            } else {
                // A spread even over ±half has a standard deviation of half/√3, so this width
                // gives both halves of the runs the same ui.
                const double half = ui * std::sqrt(3.0);
                drawn[i] += std::uniform_real_distribution<double>(-half, half)(random);
            }
        }
        Values v = RunWindowSteps(drawn, U'.');
        DeriveParameters(v, ProgramAir);
        for (std::size_t q = 0; q < QuantityCount; ++q) {
            // If a drawn set leaves v NaN, the comparison is false and the run counts as outside;
            // in the second half the sum turns NaN and the last check fails.
            const double off = v[q] - nominal[q];
            if (normal) {
                inside[q] += std::fabs(off) <= u[q];
            } else {
                sumOfSquares[q] += off * off;
            }
        }
    }
    // The readings are skipped, since their spread is what was put in.
    for (std::size_t q = ReadingCount; q < QuantityCount; ++q) {
        const QString name = QString::fromUtf8(Info(QuantityAt(q)).symbol.data());
        QVERIFY2(std::isfinite(u[q]) && u[q] > 0, qPrintable(name));
        const double held = double(inside[q]) / Samples;
        // Chance alone moves the share by about √(0.6827·0.3173/6000) = 0.006, so 0.03 leaves five
        // standard deviations; fewer samples would need a wider limit.
        QVERIFY2(std::fabs(held - 0.6827) <= 0.03,
                 qPrintable(name + QStringLiteral(": ±u holds %1").arg(held)));
        const double spread = std::sqrt(sumOfSquares[q] / Samples);
        // For nearly normal results the standard deviation of 6000 samples scatters by about
        // 1/√12000 = 0.9%, well inside the 5%.
        QVERIFY2(std::fabs(spread / u[q] - 1) <= 0.05,
                 qPrintable(name + QStringLiteral(": spread %1, u %2").arg(spread).arg(u[q])));
    }
}

QTEST_APPLESS_MAIN(TestUncertainty)
#include "tst_uncertainty.moc"
