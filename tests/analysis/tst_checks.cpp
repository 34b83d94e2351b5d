// Each check fires on readings built to break it and stays silent on good ones.
#include "readings.h"

#include "analysis/driver_report.h"

#include <QtTest>

using namespace vufelor::analysis;

namespace {

Readings With(std::initializer_list<std::pair<Quantity, double>> changes) {
    Readings r = GoodReadings;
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
    QTest::addColumn<Readings>("readings");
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
        << "times";
    QTest::newRow("diameter in cm, not m") << With({{Q::Diameter, 0.5}}) << "mmd-positive"
                                           << "diameter";
    QTest::newRow("Qts too high") << With({{Q::F1, 41}, {Q::F2, 43}}) << "qts-range"
                                  << "unusual";
}

void TestChecks::fires() {
    QFETCH(Readings, readings);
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

QTEST_APPLESS_MAIN(TestChecks)
#include "tst_checks.moc"
