// Each check fires on readings built to break it and stays silent on good ones.
#include "readings.h"

#include "analysis/driver_report.h"

#include <QtTest>

using namespace vufelor::analysis;

namespace {

WindowInputs With(std::initializer_list<std::pair<Quantity, double>> changes) {
    WindowInputs r = GoodReadings;
    for (auto [q, value] : changes)
        r[static_cast<std::size_t>(q)] = value;
    return r;
}

} // namespace

class TestChecks : public QObject {
    Q_OBJECT

private slots:
    void goodReadingsPass();
    void fires_data();
    void fires();
    void weightIsJudgedByTheDropOfFs_data();
    void weightIsJudgedByTheDropOfFs();
    void geometricMeanAllowsForTheCoil_data();
    void geometricMeanAllowsForTheCoil();
};

void TestChecks::goodReadingsPass() {
    const DriverReport report = AnalyseDriver("good", GoodReadings, DefaultResolutions(), U'.');
    QCOMPARE(report.checks.size(), std::size_t(8));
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
    QTest::newRow("Qts too high") << With({{Q::F1, 41}, {Q::F2, 43}}) << "qts-range"
                                  << "unusual";
}

void TestChecks::fires() {
    QFETCH(WindowInputs, readings);
    QFETCH(QString, check);
    QFETCH(QString, mentions);
    const DriverReport report = AnalyseDriver("broken", readings, DefaultResolutions(), U'.');
    bool found = false;
    for (const Check& c : report.checks) {
        if (QString::fromStdString(c.id) != check)
            continue;
        found = true;
        QVERIFY(c.ran);
        QVERIFY2(!c.passed, c.english.c_str());
        QVERIFY2(QString::fromStdString(c.english).contains(mentions), c.english.c_str());
        QVERIFY(!c.russian.empty());
    }
    QVERIFY(found);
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
        if (c.id != "weight-size")
            continue;
        QVERIFY(c.ran);
        QCOMPARE(c.passed, passes);
        QVERIFY2(QString::fromStdString(c.english).contains(says), c.english.c_str());
        // The advice names the weight for a drop of 25 to 40%, never one the check would fail.
        if (!passes)
            QVERIFY2(QString::fromStdString(c.english).contains("which lowers Fs by 25 to 40%"),
                     c.english.c_str());
        return;
    }
    QFAIL("no weight-size check");
}

// The readings of real woofers' curves (Re, Rmax, Fs, F1, F2, Z1k as vufelor-cli fit finds them in
// ../shared/real-curves): their coils put √(F1·F2) up to 2.7 % below Fs, which the check allows;
// F1 or F2 read 3 % low still fails it. Not here: the SB26ADC tweeter's √(F1·F2) lies 2.1 % below
// its Fs for reasons other than its coil (0.01 mH), so the check still warns on it; and in the
// boxed ECE curve a 3 % low F1 stays within the coil's allowance (2.2 Hz).
void TestChecks::geometricMeanAllowsForTheCoil_data() {
    QTest::addColumn<WindowInputs>("readings");
    QTest::addColumn<bool>("passes");
    using Q = Quantity;
    const struct {
        const char* name;
        double re, rmax, fs, f1, f2, z1k;
    } drivers[] = {
        {"LS10-44 free", 7.41, 97.4839, 41.7684, 31.6754, 52.1184, 32.0491},
        {"LS10-44 +100 g", 7.41, 81.3233, 31.3719, 24.7469, 37.8228, 32.0491},
        {"ECE driver B", 5.81, 284.752, 17.3225, 12.7167, 23.2588, 28.1675},
        {"ECE driver B in a box", 5.81, 83.2199, 59.9201, 49.6621, 69.6092, 26.8204},
    };
    for (const auto& d : drivers) {
        const auto readings = [&](double f1, double f2) {
            return With({{Q::Re, d.re},
                         {Q::Rmax, d.rmax},
                         {Q::Fs, d.fs},
                         {Q::F1, f1},
                         {Q::F2, f2},
                         {Q::Z1k, d.z1k}});
        };
        const QByteArray name = d.name;
        QTest::newRow(name) << readings(d.f1, d.f2) << true;
        if (name != "ECE driver B in a box")
            QTest::newRow(name + ", F1 3 % low") << readings(0.97 * d.f1, d.f2) << false;
        QTest::newRow(name + ", F2 3 % low") << readings(d.f1, 0.97 * d.f2) << false;
    }
}

void TestChecks::geometricMeanAllowsForTheCoil() {
    QFETCH(WindowInputs, readings);
    QFETCH(bool, passes);
    const DriverReport report = AnalyseDriver("real", readings, DefaultResolutions(), U'.');
    for (const Check& check : report.checks)
        if (check.id == "geometric-mean") {
            QVERIFY(check.ran);
            QVERIFY2(check.passed == passes, check.english.c_str());
            return;
        }
    QFAIL("no geometric-mean check");
}

QTEST_APPLESS_MAIN(TestChecks)
#include "tst_checks.moc"
