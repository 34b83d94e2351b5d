// Each check fires on readings built to break it and stays silent on good ones.
#include "readings.h"

#include "analysis/driver_report.h"
#include "sweep/curve_reader.h"
#include "sweep/fitted_readings.h"
#include "sweep/model_fit.h"
#include "sweep/readings.h"

#include <QFile>

#include <QtTest>

using namespace vufelor::analysis;

namespace {

WindowInputs With(std::initializer_list<std::pair<Quantity, double>> changes) {
    WindowInputs r = GoodReadings;
    for (auto [q, value] : changes) {
        r[static_cast<std::size_t>(q)] = value;
    }
    return r;
}

} // namespace

class TestChecks : public QObject {
    Q_OBJECT

private slots:
    void goodReadingsPass();
    void fires_data();
    void fires();
    void readingsNotTakenAreNotChecked_data();
    void readingsNotTakenAreNotChecked();
    void weightIsJudgedByTheDropOfFs_data();
    void weightIsJudgedByTheDropOfFs();
    void geometricMeanAllowsForTheCoil_data();
    void geometricMeanAllowsForTheCoil();
};

void TestChecks::goodReadingsPass() {
    const DriverReport report = AnalyseDriver("good", GoodReadings, DefaultResolutions(), U'.');
    QCOMPARE(report.checks.size(), std::size_t(15));
    for (const Check& check : report.checks) {
        QVERIFY2(check.ran && check.passed, check.english.c_str());
        QVERIFY(!check.english.empty() && !check.russian.empty());
    }
}

void TestChecks::fires_data() {
    using Q = Quantity;
    QTest::addColumn<WindowInputs>("readings");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("mentions"); // a word the sentence must hold

    QTest::newRow("Rmax below Re") << With({{Q::Rmax, 5.9}}) << "resistance-order"
                                   << "Rmax";
    QTest::newRow("Z1k below Re") << With({{Q::Z1k, 6.0}}) << "re-below-z1k"
                                  << "Z1k";
    QTest::newRow("F1 and F2 swapped") << With({{Q::F1, 57.7}, {Q::F2, 30.6}}) << "frequency-order"
                                       << "swapped";
    QTest::newRow("Fs off the peak") << With({{Q::Fs, 42.6}}) << "geometric-mean"
                                     << "sqrt(F1*F2)";
    QTest::newRow("weight did not lower Fs") << With({{Q::FsLoaded, 42.5}}) << "loaded-below-fs"
                                             << "FsLoaded";
    QTest::newRow("weight far too light")
        << With({{Q::AddedMass, 2}, {Q::FsLoaded, 40.5}}) << "weight-size"
        << "times";
    QTest::newRow("weight far too heavy")
        << With({{Q::AddedMass, 100}, {Q::FsLoaded, 16}}) << "weight-size"
        << "more than 50%";
    QTest::newRow("diameter in cm, not m") << With({{Q::Diameter, 0.5}}) << "mmd-positive"
                                           << "diameter";
    QTest::newRow("diameter in cm, air load of tonnes")
        << With({{Q::Diameter, 13.2}}) << "mmd-positive"
        << "Mmd -9.198e+05 g";
    QTest::newRow("Qts too high") << With({{Q::F1, 41}, {Q::F2, 43}}) << "qts-range"
                                  << "unusual";
    // Readings outside what loudspeakers have, named with the unit they were most likely in.
    QTest::newRow("diameter typed in cm") << With({{Q::Diameter, 13.2}}) << "diameter-range"
                                          << "Diameter 13.2 m is outside what loudspeakers have "
                                             "(0.005 to 1.6 m): it looks like cm, which is 0.132 m";
    QTest::newRow("diameter typed in mm") << With({{Q::Diameter, 130}}) << "diameter-range"
                                          << "it looks like mm, which is 0.13 m";
    QTest::newRow("weight typed in kg") << With({{Q::AddedMass, 0.01}}) << "weight-range"
                                        << "it looks like kg, which is 10 g";
    QTest::newRow("Re typed in milliohms") << With({{Q::Re, 6200}}) << "re-range"
                                           << "it looks like mOhm, which is 6.2 ohm";
    QTest::newRow("Rmax in no unit at all") << With({{Q::Rmax, 1e9}}) << "rmax-range"
                                            << "Measure it again";
    QTest::newRow("Z typed in kilohms") << With({{Q::Z1k, 0.0075}}) << "z1k-range"
                                        << "it looks like kOhm, which is 7.5 ohm";
    QTest::newRow("weight raised the resonance: Mms") << With({{Q::FsLoaded, 50}}) << "mms-positive"
                                                      << "Mms -";
    QTest::newRow("weight raised the resonance: Vas") << With({{Q::FsLoaded, 50}}) << "vas-positive"
                                                      << "Vas -";
}

void TestChecks::fires() {
    QFETCH(WindowInputs, readings);
    QFETCH(QString, check);
    QFETCH(QString, mentions);
    const DriverReport report = AnalyseDriver("broken", readings, DefaultResolutions(), U'.');
    bool found = false;
    for (const Check& c : report.checks) {
        if (QString::fromStdString(c.id) != check) {
            continue;
        }
        found = true;
        QVERIFY(c.ran);
        QVERIFY2(!c.passed, c.english.c_str());
        QVERIFY2(QString::fromStdString(c.english).contains(mentions), c.english.c_str());
        QVERIFY(!c.russian.empty());
        // The Russian sentence goes on the page, where a reader expects 9,2·10⁵, not 9,2e+05.
        QVERIFY2(!QString::fromStdString(c.russian).contains(QRegularExpression("[0-9]e[-+]")),
                 c.russian.c_str());
    }
    QVERIFY(found);
}

// A file saved without the added-mass step or the diameter holds 0 for them (it has no empty
// value): the checks on them, and on what the steps could not compute without them, do not run,
// and the one on the 0 itself says that it is a reading not taken. Before, "FsLoaded 0 < Fs"
// passed as "the weight lowers the resonance".
void TestChecks::readingsNotTakenAreNotChecked_data() {
    using Q = Quantity;
    QTest::addColumn<WindowInputs>("readings");
    QTest::addColumn<QStringList>("notChecked");
    QTest::addColumn<QString>("says");
    // Qts needs neither the weight nor the diameter, so its check runs without them.
    QTest::newRow("no weight") << With({{Q::AddedMass, 0}, {Q::FsLoaded, 0}})
                               << QStringList{"weight-range", "loaded-below-fs", "weight-size",
                                              "mmd-positive", "mms-positive",    "vas-positive"}
                               << "AddedMass is 0, a reading not taken";
    QTest::newRow("weight, no loaded Fs")
        << With({{Q::FsLoaded, 0}})
        << QStringList{"loaded-below-fs", "weight-size", "mmd-positive", "mms-positive",
                       "vas-positive"}
        << "FsLoaded is 0, a reading not taken";
    QTest::newRow("no diameter") << With({{Q::Diameter, 0}})
                                 << QStringList{"diameter-range", "mmd-positive", "weight-size",
                                                "mms-positive", "vas-positive"}
                                 << "Diameter is 0, a reading not taken";
}

void TestChecks::readingsNotTakenAreNotChecked() {
    QFETCH(WindowInputs, readings);
    QFETCH(QStringList, notChecked);
    QFETCH(QString, says);
    const DriverReport report = AnalyseDriver("partial", readings, DefaultResolutions(), U'.');
    for (const Check& c : report.checks) {
        if (!notChecked.contains(QString::fromStdString(c.id))) {
            QVERIFY2(c.ran && c.passed, (c.id + ": " + c.english).c_str());
            continue;
        }
        QVERIFY2(!c.ran, c.english.c_str());
        QVERIFY2(QString::fromStdString(c.english).startsWith("Not checked"), c.english.c_str());
        QVERIFY(QString::fromStdString(c.russian).startsWith("Не проверено"));
    }
    bool named = false;
    for (const Check& c : report.checks) {
        named = named || QString::fromStdString(c.english).contains(says);
    }
    QVERIFY2(named, qPrintable(says));
}

void TestChecks::weightIsJudgedByTheDropOfFs_data() {
    QTest::addColumn<double>("mass");
    QTest::addColumn<double>("fsLoaded");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<QString>("says");
    // Fs 42 Hz; Mms follows from the weight and the drop: a 20% drop is a weight of 0.56 x Mms,
    // 50% one of 3 x Mms.
    QTest::newRow("drop 19%, too little")
        << 10.0 << 34.02 << false << "less than 20%: the small difference";
    QTest::newRow("drop 21%") << 10.0 << 33.18 << true << "within 20 to 50% (aim for 25 to 40%)";
    QTest::newRow("drop 29%, a weight of Mms") << 16.0 << 29.7 << true << "within 20 to 50%";
    QTest::newRow("drop 49%") << 40.0 << 21.42 << true << "within 20 to 50%";
    // 10 g per 2.5 cm on a 13 cm driver: 4.7 x Mms. Its frequency errors are no larger than
    // with a weight of Mms, so the sentence must give the reason that holds.
    QTest::newRow("drop 56%, 54 g on a 13 cm driver")
        << 54.0 << 18.48 << false << "more than 50%: so heavy a weight pulls the diaphragm off";
}

void TestChecks::weightIsJudgedByTheDropOfFs() {
    QFETCH(double, mass);
    QFETCH(double, fsLoaded);
    QFETCH(bool, passes);
    QFETCH(QString, says);
    using Q = Quantity;
    const DriverReport report = AnalyseDriver(
        "w", With({{Q::AddedMass, mass}, {Q::FsLoaded, fsLoaded}}), DefaultResolutions(), U'.');
    for (const Check& c : report.checks) {
        if (c.id != "weight-size") {
            continue;
        }
        QVERIFY(c.ran);
        QCOMPARE(c.passed, passes);
        QVERIFY2(QString::fromStdString(c.english).contains(says), c.english.c_str());
        // The advice names the weight for a drop of 25 to 40%, never one the check would fail.
        if (!passes) {
            QVERIFY2(QString::fromStdString(c.english).contains("which lowers Fs by 25 to 40%"),
                     c.english.c_str());
        }
        return;
    }
    QFAIL("no weight-size check");
}

// The hand readings of the real drivers' curves in ../shared/real-curves (Re, Rmax, Fs, F1, F2
// and Z1k as vufelor-cli fit finds them): their coils put √(F1·F2) up to 2.7 % below Fs, which
// the check expects; F1 or F2 misread by 3 % either way moves √(F1·F2) by 1.5 %, which it must
// catch. Not all of them on the SB26ADC tweeter: its peak (Qms 2.7, Res 3.5 ohm) is so flat that
// |Z| stays within the meter's last digit over ±1.4 % of Fs, so Fs itself is only known to about
// that; its √(F1·F2) lies 2.1 % below Fs, a coil of 0.01 mH explains none of it, and only the
// misreads that take it further down are caught. The suspension explains it: fitted with creep, the
// curve's resonance is at 614.1 Hz, where the readings put the peak (614.4), and without it at
// 609.7 Hz (docs/driver-model.md). Six readings cannot tell creep, so a misread that brings
// √(F1·F2) back towards Fs looks like a driver without it.
void TestChecks::geometricMeanAllowsForTheCoil_data() {
    QTest::addColumn<WindowInputs>("readings");
    QTest::addColumn<bool>("passes");
    using Q = Quantity;
    const struct {
        const char* name;
        const char* file;
        double re;
        bool highMisreadsShow;
    } curves[] = {
        {"LS10-44 free", "dayton-ls10-44-free.txt", 7.41, true},
        {"LS10-44 +100 g", "dayton-ls10-44-m100g.txt", 7.41, true},
        {"ECE driver B", "ece4445-12in-driverB-free.txt", 5.81, true},
        {"ECE driver B in a box", "ece4445-12in-driverB-box1ft3.txt", 5.81, true},
        {"SB26ADC", "sb26adc-c000-4-baffle.zma", 3.2, false},
    };
    for (const auto& c : curves) {
        QFile file(QStringLiteral(REAL_CURVES "/") + c.file);
        if (!file.open(QIODevice::ReadOnly)) {
            continue;
        }
        const vufelor::sweep::Curve curve = vufelor::sweep::ReadCurve(file.readAll().toStdString());
        const vufelor::sweep::CurveReadings r = vufelor::sweep::FindReadings(curve, c.re);
        const auto readings = [&](double f1, double f2) {
            return With({{Q::Re, c.re},
                         {Q::Rmax, r.Rmax},
                         {Q::Fs, r.Fs},
                         {Q::F1, f1},
                         {Q::F2, f2},
                         {Q::Z1k, r.Z1k.value_or(NAN)}});
        };
        const QByteArray name = c.name;
        QTest::newRow(name) << readings(r.F1, r.F2) << true;
        // What vufelor-cli fit -o writes: the fitted driver's readings, its coil left out.
        const vufelor::sweep::CurveReadings fitted =
            vufelor::sweep::FittedReadings(vufelor::sweep::FitModel(curve, r, c.re), r.Z1k);
        QTest::newRow(name + ", as fitted") << With({{Q::Re, c.re},
                                                     {Q::Rmax, fitted.Rmax},
                                                     {Q::Fs, fitted.Fs},
                                                     {Q::F1, fitted.F1},
                                                     {Q::F2, fitted.F2},
                                                     {Q::Z1k, r.Z1k.value_or(NAN)}})
                                            << true;
        for (const double factor : {0.97, 1.03}) {
            const QByteArray by = factor < 1 ? " 3 % low" : " 3 % high";
            const bool passes = factor > 1 && !c.highMisreadsShow;
            QTest::newRow(name + ", F1" + by) << readings(factor * r.F1, r.F2) << passes;
            QTest::newRow(name + ", F2" + by) << readings(r.F1, factor * r.F2) << passes;
        }
    }
}

void TestChecks::geometricMeanAllowsForTheCoil() {
    if (!QFile::exists(QStringLiteral(REAL_CURVES "/README.md"))) {
        QSKIP("the real curves are not beside the source tree (../shared/real-curves)");
    }
    QFETCH(WindowInputs, readings);
    QFETCH(bool, passes);
    const DriverReport report = AnalyseDriver("real", readings, DefaultResolutions(), U'.');
    for (const Check& check : report.checks) {
        if (check.id == "geometric-mean") {
            QVERIFY(check.ran);
            QVERIFY2(check.passed == passes, check.english.c_str());
            return;
        }
    }
    QFAIL("no geometric-mean check");
}

QTEST_APPLESS_MAIN(TestChecks)
#include "tst_checks.moc"
