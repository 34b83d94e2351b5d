// Curves of real drivers simulated by ngspice from their electrical equivalent circuit: the
// readings and the fit must give back the driver.
#include "sweep/agreement.h"
#include "sweep/curve_reader.h"
#include "sweep/fitted_readings.h"
#include "sweep/model_fit.h"
#include "sweep/readings.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <charconv>
#include <cmath>
#include <numbers>
#include <random>
#include <string>

using namespace vufelor::sweep;

namespace {

struct Driver {
    const char* name;
    double re, fs, qms, qes, leMillihenry;
};

// Approximately the makers' published Thiele–Small values; what matters is that they span
// the drivers a hobbyist measures: a small full-range, two mid-woofers and a 15" pro woofer.
const Driver Drivers[] = {
    {"Fostex FE103En", 7.5, 83.0, 3.76, 0.36, 0.05},
    {"Seas CA18RNX", 6.1, 37.0, 2.59, 0.44, 0.48},
    {"Dayton Audio RS225-8", 6.3, 27.1, 2.84, 0.40, 0.77},
    {"B&C 15NW76", 5.1, 37.0, 6.90, 0.29, 1.30},
};

std::string Number(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// Re, Le in series with Res ‖ Lces ‖ Cmes, fed by a 1 A AC current source: the node voltage is
// the impedance. An optional second tank in series stands for a resonance the single-resonance
// model does not have (a box leak or a rocking mode).
// How the coil is built in the netlist.
struct Coil {
    bool ladder = false;     // a lossy coil: Le/3 in series with an RL ladder, else Le alone
    double massFactor = 1.0; // (Mms + m)/Mms: the driver with a weight on its cone
};

// The ladder: five sections R‖L with corners at 200 Hz·4^k and R doubling from section to section,
// so that its impedance rises as √f between the corners, as the eddy currents of a pole piece
// make it; about Le at 1 kHz, with a few ohms of loss.
std::string Ladder(double leMillihenry) {
    const double scale = leMillihenry / 0.5;
    std::string text = "Le 2 10 " + Number(leMillihenry / 3000) + "\n";
    for (int k = 0; k < 5; ++k) {
        const double r = scale * std::pow(2.0, k);
        const double corner = 2 * std::numbers::pi * 200 * std::pow(4.0, k);
        const std::string from = std::to_string(10 + k), to = k == 4 ? "3" : std::to_string(11 + k);
        text += "Rk" + std::to_string(k) + " " + from + " " + to + " " + Number(r) + "\nLk" +
                std::to_string(k) + " " + from + " " + to + " " + Number(r / corner) + "\n";
    }
    return text;
}

std::string Netlist(const Driver& d, bool secondResonance, Coil coil = {}) {
    const double res = d.re * d.qms / d.qes;
    const double omega = 2 * std::numbers::pi * d.fs;
    std::string netlist =
        "* " + std::string(d.name) + "\nI1 0 1 AC 1\n" + "Re 1 2 " + Number(d.re) + "\n" +
        (coil.ladder ? Ladder(d.leMillihenry) : "Le 2 3 " + Number(d.leMillihenry / 1000) + "\n") +
        "Res 3 4 " + Number(res) + "\nLces 3 4 " + Number(res / (omega * d.qms)) + "\nCmes 3 4 " +
        Number(d.qms / (omega * res) * coil.massFactor) + "\n";
    if (secondResonance) {
        const double omega2 = 1.4 * omega, r2 = 0.4 * res, q2 = 4.0;
        netlist += "R2 4 0 " + Number(r2) + "\nL2 4 0 " + Number(r2 / (omega2 * q2)) + "\nC2 4 0 " +
                   Number(q2 / (omega2 * r2)) + "\n";
    } else {
        netlist += "Rshort 4 0 0\n";
    }
    return netlist + ".ac dec 100 10 20k\n.control\nset wr_singlescale\noption numdgt=12\nrun\n"
                     "wrdata out.txt vm(1) vp(1)\n.endc\n.end\n";
}

// Runs ngspice in batch mode in the folder and gives its curve as a .zma text. With noise, each
// point's magnitude is scattered by that relative amount and its phase by as many radians, the
// way a sound-card measurement scatters (seeded, so a failure can be repeated).
QByteArray SimulatedZma(const Driver& driver, const QString& folder, double noise,
                        bool secondResonance = false, Coil coil = {}) {
    QFile::remove(folder + "/out.txt");
    QFile netlist(folder + "/driver.cir");
    if (!netlist.open(QIODevice::WriteOnly)) {
        return {};
    }
    netlist.write(Netlist(driver, secondResonance, coil).c_str());
    netlist.close();
    QProcess ngspice;
    ngspice.setWorkingDirectory(folder);
    ngspice.start(NGSPICE, {"-b", "driver.cir"});
    // Its exit status is 1 after a .control block even when all went well: the curve file is
    // what tells.
    if (!ngspice.waitForFinished(60000)) {
        qWarning() << "ngspice:" << ngspice.errorString();
    }
    QFile out(folder + "/out.txt");
    if (!out.open(QIODevice::ReadOnly)) {
        return {};
    }

    std::mt19937 random(1234);
    std::normal_distribution<double> scatter(0.0, noise);
    QByteArray zma = "* " + QByteArray(driver.name) + ", simulated by ngspice\n";
    for (const QByteArray& line : out.readAll().split('\n')) {
        const QList<QByteArray> columns = line.simplified().split(' ');
        if (columns.size() != 3) {
            continue;
        }
        double values[3];
        for (int i = 0; i < 3; ++i) {
            std::from_chars(columns[i].data(), columns[i].data() + columns[i].size(), values[i]);
        }
        if (noise > 0) {
            values[1] *= 1 + scatter(random);
            values[2] += scatter(random);
        }
        zma += Number(values[0]) + " " + Number(values[1]) + " " +
               Number(values[2] * 180 / std::numbers::pi) + "\n";
    }
    return zma;
}

double Relative(double found, double truth) {
    return std::abs(found - truth) / truth;
}

} // namespace

class TestSimulatedDrivers : public QObject {
    Q_OBJECT

private slots:
    void recovers_data();
    void recovers();
    void warnsOnSecondResonance();
    void lossyCoilGivesTheWindowTheDriver_data();
    void lossyCoilGivesTheWindowTheDriver();

private:
    QTemporaryDir folder_;
};

void TestSimulatedDrivers::recovers_data() {
    QTest::addColumn<int>("driver");
    QTest::addColumn<bool>("coilInductance");
    QTest::addColumn<double>("noise");
    QTest::addColumn<bool>("phase");

    for (int i = 0; i < int(std::size(Drivers)); ++i) {
        const QByteArray name = Drivers[i].name;
        for (const bool phase : {true, false}) {
            const QByteArray columns = phase ? "" : ", magnitude only";
            QTest::newRow(name + ", exact" + columns) << i << true << 0.0 << phase;
            QTest::newRow(name + ", exact, Le = 0" + columns) << i << false << 0.0 << phase;
            QTest::newRow(name + ", 1 % noise" + columns) << i << true << 0.01 << phase;
        }
    }
}

// Without noise the fit's model is the circuit itself: within 0.5 %. The readings are the hand
// method, whose formulas leave the coil's inductance out: within 0.5 % of a driver without Le,
// and with Le within the shift that the same method shows on the fitted model (the agreement
// check's allowance, plus the fit's own distance from the truth, by the triangle inequality).
// With 1 % noise the fit must land within four of its standard errors (72 checks at once: four
// keeps the odds of a false alarm among them below 1 %), which themselves must be small; the
// readings, taken from single noisy points, within the agreement check's allowance (the shift
// plus three standard deviations of the readings on noisy copies of the model) plus the fit's
// distance from the truth.
void TestSimulatedDrivers::recovers() {
    QFETCH(int, driver);
    QFETCH(bool, coilInductance);
    QFETCH(double, noise);
    QFETCH(bool, phase);
    Driver d = Drivers[driver];
    if (!coilInductance) {
        d.leMillihenry = 0;
    }

    QByteArray zma = SimulatedZma(d, folder_.path(), noise);
    QVERIFY2(zma.count('\n') > 300, "ngspice gave no curve: is it installed (scripts/setup)?");
    if (!phase) {
        QByteArray withoutPhase;
        for (const QByteArray& line : zma.split('\n')) {
            withoutPhase += line.left(line.lastIndexOf(' ')) + "\n";
        }
        zma = withoutPhase;
    }
    const Curve curve = ReadCurve(zma.toStdString());
    QCOMPARE(curve.hasPhase, phase);
    const CurveReadings readings = FindReadings(curve, d.re);
    const ModelFit fit = FitModel(curve, readings, d.re);
    const std::vector<Comparison> comparisons = CompareReadingsAndFit(curve, readings, fit, d.re);
    QCOMPARE(comparisons.size(), 3u);

    const double truth[3] = {d.fs, d.qms, d.qes};
    const double fitError[3] = {fit.fsError, fit.qmsError, fit.qesError};
    for (int k = 0; k < 3; ++k) {
        const Comparison& c = comparisons[k];
        const double fitTolerance = noise > 0 ? 4 * fitError[k] / truth[k] : 0.005;
        const double readingsTolerance =
            noise > 0 || coilInductance ? (c.allowed + std::abs(c.fromFit - truth[k])) / truth[k]
                                        : 0.005;
        const QString what = QString("%1 = %2: readings %3 (%4 %, allowed %5 %), fit %6 "
                                     "(%7 %, allowed %8 %)")
                                 .arg(c.name.c_str())
                                 .arg(truth[k])
                                 .arg(c.fromReadings, 0, 'g', 6)
                                 .arg(100 * (c.fromReadings / truth[k] - 1), 0, 'f', 3)
                                 .arg(100 * readingsTolerance, 0, 'f', 2)
                                 .arg(c.fromFit, 0, 'g', 6)
                                 .arg(100 * (c.fromFit / truth[k] - 1), 0, 'f', 3)
                                 .arg(100 * fitTolerance, 0, 'f', 2);
        qInfo().noquote() << what;
        QVERIFY2(Relative(c.fromReadings, truth[k]) <= readingsTolerance, qPrintable(what));
        QVERIFY2(Relative(c.fromFit, truth[k]) <= fitTolerance, qPrintable(what));
        QVERIFY2(c.agrees(), qPrintable(what));
        if (noise > 0) {
            QVERIFY2(fitTolerance < 0.05, qPrintable(what));
        }
    }
    QCOMPARE(fit.model.Re, d.re); // held
    QVERIFY(fit.rating == FitRating::Excellent);
    QVERIFY(readings.Z1k.has_value());
    const double z1k =
        std::abs(Impedance(ModelFromParameters(d.re, d.fs, d.qms, d.qes, d.leMillihenry), 1000.0));
    QVERIFY(Relative(*readings.Z1k, z1k) <= (noise > 0 ? 0.03 : 0.005));
}

// A curve with a resonance the model lacks: the fit cannot follow it, and says so, by its rating
// (then the fields get the hand readings) or by readings that disagree with it.
void TestSimulatedDrivers::warnsOnSecondResonance() {
    const Driver& d = Drivers[1];
    const Curve curve = ReadCurve(SimulatedZma(d, folder_.path(), 0.0, true).toStdString());
    const CurveReadings readings = FindReadings(curve, d.re);
    const ModelFit fit = FitModel(curve, readings, d.re);
    bool anyDisagrees = false;
    for (const Comparison& c : CompareReadingsAndFit(curve, readings, fit, d.re)) {
        qInfo() << c.name.c_str() << c.fromReadings << c.fromFit << c.allowed;
        anyDisagrees = anyDisagrees || !c.agrees();
    }
    qInfo() << "rating" << RatingName(fit.rating) << "residual" << fit.relativeRms << "noise"
            << fit.noise;
    QVERIFY(!FitGoodForFields(fit) || anyDisagrees);
}

void TestSimulatedDrivers::lossyCoilGivesTheWindowTheDriver_data() {
    QTest::addColumn<int>("driver");
    QTest::addColumn<double>("noise");
    for (const int i : {1, 2}) {
        QTest::newRow(QByteArray(Drivers[i].name) + ", exact") << i << 0.0;
        QTest::newRow(QByteArray(Drivers[i].name) + ", 1 % noise") << i << 0.01;
    }
}

// A coil with eddy-current losses (an RL ladder), free and with a weight of half the moving mass:
// the readings the joint fit gives the window (what `fit -o` writes) turn, by the window's own
// formulas, into Qms, Qes and Mms within 0.5 % of the simulated driver on the exact curves, and
// within 2 % with 1 % noise. A coil model that misses the ladder far above the resonance pulls
// the driver's parameters with it: the semi-inductance alone left Qms 1.3-1.5 % high.
void TestSimulatedDrivers::lossyCoilGivesTheWindowTheDriver() {
    QFETCH(int, driver);
    QFETCH(double, noise);
    const Driver& d = Drivers[driver];
    const double mms = 20.0, mass = 10.0; // g; the mass factor is what matters
    const Curve free =
        ReadCurve(SimulatedZma(d, folder_.path(), noise, false, {true, 1.0}).toStdString());
    const Curve loaded = ReadCurve(
        SimulatedZma(d, folder_.path(), noise, false, {true, 1 + mass / mms}).toStdString());
    const CurveReadings readings = FindReadings(free, d.re);
    const ModelFit fit = FitModel(free, readings, d.re, {{&loaded, mass}});
    QVERIFY2(FitGoodForFields(fit), RatingName(fit.rating));

    const CurveReadings fields = FittedReadings(fit, readings.Z1k);
    const double fsLoaded = fit.loadedFs.front();
    const double ratio = fields.Fs / fsLoaded;
    const double found[] = {ReadingsQms(fields, d.re), ReadingsQes(fields, d.re),
                            mass / (ratio * ratio - 1)};
    const double truth[] = {d.qms, d.qes, mms};
    const double errors[] = {fit.qmsError, fit.qesError, fit.mmsError};
    const char* names[] = {"Qms", "Qes", "Mms"};
    for (int k = 0; k < 3; ++k) {
        const QString what = QString("%1: %2 (fit error %3), truth %4; residual %5, noise %6")
                                 .arg(names[k])
                                 .arg(found[k])
                                 .arg(errors[k])
                                 .arg(truth[k])
                                 .arg(fit.relativeRms)
                                 .arg(fit.noise);
        qInfo().noquote() << what;
        QVERIFY2(Relative(found[k], truth[k]) < (noise > 0 ? 0.02 : 0.005), qPrintable(what));
    }
}

QTEST_GUILESS_MAIN(TestSimulatedDrivers)
#include "tst_simulated_drivers.moc"
