// The formulas the uncertainty differentiates are the steps' own, and the derived parameters
// agree with manufacturers' data sheets.
#include "readings.h"

#include "analysis/formulas.h"
#include "analysis/window_steps.h"

#include <QtTest>

#include <cmath>

using namespace vufelor::analysis;

class TestFormulas : public QObject {
    Q_OBJECT

private slots:
    void matchSteps_data();
    void matchSteps();
    void dataSheets_data();
    void dataSheets();
};

void TestFormulas::matchSteps_data() {
    QTest::addColumn<WindowInputs>("readings");
    QTest::newRow("woofer") << GoodReadings;
    QTest::newRow("worked example") << WindowInputs{6, 40, 24, 2, 10, 30, 50, 30, 20};
    QTest::newRow("tweeter-like") << WindowInputs{3.3, 820, 9.1, 0.03, 3.6, 610, 1090, 0.5, 700};
    QTest::newRow("swapped and light") << WindowInputs{6.2, 42, 48, 0.13, 7.5, 57.7, 30.6, 2, 41.5};
    QTest::newRow("Z1k below Re") << WindowInputs{6.2, 42, 48, 0.13, 6.0, 30.6, 57.7, 10, 33};
    QTest::newRow("weight removed") << WindowInputs{6.2, 42, 48, 0.13, 7.5, 30.6, 57.7, 10, 50};
}

// Where the window shows a result, the formulas give the same double or its neighbour (the
// steps convert the shown 15-digit texts of the readings, the formulas take the doubles).
void TestFormulas::matchSteps() {
    QFETCH(WindowInputs, readings);
    const Values steps = RunWindowSteps(readings, U'.');
    const Values formulas = StepsByFormula(readings);
    int compared = 0;
    for (std::size_t q = ReadingCount; q < static_cast<std::size_t>(Quantity::Bl); ++q) {
        if (!std::isfinite(steps[q])) {
            continue;
        }
        ++compared;
        QVERIFY2(std::fabs(formulas[q] - steps[q]) <= 1e-13 * std::fabs(steps[q]),
                 qPrintable(QString::fromUtf8(Info(QuantityAt(q)).symbol.data()) + ": " +
                            QString::number(formulas[q], 'g', 17) + " vs " +
                            QString::number(steps[q], 'g', 17)));
    }
    QVERIFY(compared >= 7);
}

// Data sheets as transcribed in the speaker database of QSpeakers 1.6.7 (Debian package
// qspeakers, file qspeakers_db.xml), each value as printed there. The sheets give no Mms, so it
// comes from their Vas and Sd with the program's ρc² (Mms = ρc²·Sd²/(ωs²·Vas)). Bl must agree
// with the sheet within what the sheet's rounding allows: half a unit in the last printed digit
// of each input, worst case, plus 0.6% for the air constant that the maker used (ρc² between
// 1.40 and 1.43·10^5 Pa moves Mms by 1.2%, Bl by half that).
void TestFormulas::dataSheets_data() {
    QTest::addColumn<QStringList>("sheet"); // Fs, Re, Qms, Qes, Vas (L), Sd (m²), Bl (T·m)
    QTest::newRow("Audax AP100G2")
        << QStringList{"73.2", "6.15", "3.29", "0.59", "1.59", "0.005027", "7.13"};
    QTest::newRow("Peerless SLS-P830667")
        << QStringList{"42.19", "5.53", "5.73", "0.75", "26.27", "0.02138", "8.26"};
    QTest::newRow("Scan-Speak 18WE/8542T00")
        << QStringList{"50.0", "6.3", "5.01", "0.34", "16.0", "0.0133", "9.7"};
    QTest::newRow("Fostex FF85WK")
        << QStringList{"115.0", "7.2", "3.3", "0.68", "1.04", "0.0028", "3.93"};
    QTest::newRow("Fostex FF105WK")
        << QStringList{"75.0", "6.7", "4.2", "0.46", "4.84", "0.005", "4.82"};
    QTest::newRow("Fountek FR58EX")
        << QStringList{"134.0", "6.4", "2.6", "0.69", "0.32", "0.001735", "3.89"};
}

namespace {

// Half a unit in the last digit of a printed number.
double HalfLastDigit(const QString& printed) {
    const qsizetype point = printed.indexOf(u'.');
    const int decimals = point < 0 ? 0 : int(printed.size() - point - 1);
    return 0.5 * std::pow(10.0, -decimals);
}

double Bl(const std::array<double, 6>& sheet) {
    const auto [fs, re, qms, qes, vas, sd] = sheet;
    const double omega = 2 * 3.141592653589793 * fs;
    Values v = NoValues();
    At(v, Quantity::Fs) = fs;
    At(v, Quantity::Re) = re;
    At(v, Quantity::Qms) = qms;
    At(v, Quantity::Qes) = qes;
    At(v, Quantity::Vas) = vas;
    At(v, Quantity::Mms) = 1000 * 1.42e5 * sd * sd / (omega * omega * vas / 1000);
    DeriveParameters(v, ProgramAir);
    return At(v, Quantity::Bl);
}

} // namespace

void TestFormulas::dataSheets() {
    QFETCH(QStringList, sheet);
    std::array<double, 6> inputs{};
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        inputs[i] = sheet[qsizetype(i)].toDouble();
    }
    const double computed = Bl(inputs);
    const double printed = sheet[6].toDouble();

    double allowed = HalfLastDigit(sheet[6]) + 0.006 * printed;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        std::array<double, 6> moved = inputs;
        moved[i] += HalfLastDigit(sheet[qsizetype(i)]);
        allowed += std::fabs(Bl(moved) - computed);
    }
    QVERIFY2(std::fabs(computed - printed) <= allowed,
             qPrintable(QStringLiteral("Bl %1 against the sheet's %2, allowed ±%3")
                            .arg(computed)
                            .arg(printed)
                            .arg(allowed)));
}

QTEST_APPLESS_MAIN(TestFormulas)
#include "tst_formulas.moc"
