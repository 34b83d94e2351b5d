/*
 * Runs the electrical step on typed fields and checks both of its outputs, the numbers left in the
 * record and the texts left in the fields. The record starts with a mark in each number, and a
 * number that a row does not list must still hold it, so the rows trace how far the step got.
 * Successful rows expect three results written in a fixed order. Failing rows expect the numbers
 * reached before the failure to stay recorded, with error texts in Sd and L.
 */
#include "record_fields.h"

#include "calc/field_numbers.h"
#include "calc/steps.h"

#include <QtTest>
#include <cmath>

using namespace vufelor::calc;

namespace {
// TypeInputs pairs names and texts by position, so this order and the order of the inputs in the
// rows have to change together.
const std::vector<std::string_view> Inputs = {field::Re, field::Rmax, field::Diameter, field::Z1k};
} // namespace

class TestElectricalStep : public QObject {
    Q_OBJECT

private slots:
    void computes_data();
    void computes();
    void fails_data();
    void fails();
};

// Inputs Re, Rmax, Diameter, Z1k as typed with a point; each row runs with a point and a comma.
void TestElectricalStep::computes_data() {
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<Numbers>("recorded");
    QTest::addColumn<QStringList>("shown"); // R12, Sd, L

    // R0 = 24/6 = 4 and R12 = √(6·24) = 12. Sd = 3.14·2²/4 = 3.14, with π taken as 3.14. X1k =
    // √(10² − 6²) = 8, and L = 1000·8/(2·3.14·1000) = 8000/6280.
    QTest::newRow("worked example")
        << QStringList{"6", "24", "2", "10"}
        << Numbers{{"Re", 6},    {"Rmax", 24}, {"R0", 4},  {"R12", 12},         {"Diameter", 2},
                   {"Sd", 3.14}, {"Z1k", 10},  {"X1k", 8}, {"L", 8000.0 / 6280}}
        << QStringList{"12", "3.14", "1.27388535031847"};
    QTest::newRow("Rmax equal to an exact Re")
        << QStringList{"6", "6", "2", "10"}
        << Numbers{{"Re", 6},    {"Rmax", 6}, {"R0", 1},  {"R12", 6},          {"Diameter", 2},
                   {"Sd", 3.14}, {"Z1k", 10}, {"X1k", 8}, {"L", 8000.0 / 6280}}
        << QStringList{"6", "3.14", "1.27388535031847"};
    // The exact values below come from a rational-number model of arithmetic with a 64-bit
    // significand, independent of this code.
    // Rmax enters unrounded, Re rounded to a double: R0 is the double just below 1.
    QTest::newRow("Rmax equal to an inexact Re") << QStringList{"1.1", "1.1", "2", "10"}
                                                 << Numbers{{"Re", 1.1},
                                                            {"Rmax", 1.1},
                                                            {"R0", std::nextafter(1.0, 0.0)},
                                                            {"R12", 1.1},
                                                            {"Diameter", 2},
                                                            {"Sd", 3.14},
                                                            {"Z1k", 10},
                                                            {"X1k", 9.93931587182941},
                                                            {"L", 1.5826936101639186}}
                                                 << QStringList{"1.1", "3.14", "1.58269361016392"};
    // 6 is exact in binary, so the difference of the squares is exactly zero. That is accepted and
    // gives L = 0, while a negative difference fails, as the rows of fails_data show.
    QTest::newRow("Z1k equal to an exact Re")
        << QStringList{"6", "24", "2", "6"}
        << Numbers{{"Re", 6},    {"Rmax", 24}, {"R0", 4},  {"R12", 12}, {"Diameter", 2},
                   {"Sd", 3.14}, {"Z1k", 6},   {"X1k", 0}, {"L", 0}}
        << QStringList{"12", "3.14", "0"};
    // Z1k² − Re² is a tiny positive difference only at extended precision.
    QTest::newRow("Z1k equal to Re 6.1") << QStringList{"6.1", "6.1", "1", "6.1"}
                                         << Numbers{{"Re", 6.1},
                                                    {"Rmax", 6.1},
                                                    {"R0", 1},
                                                    {"R12", 6.1},
                                                    {"Diameter", 1},
                                                    {"Sd", 0.785},
                                                    {"Z1k", 6.1},
                                                    {"X1k", 6.582810374748815e-08},
                                                    {"L", 1.0482182125396203e-08}}
                                         << QStringList{"6.1", "0.785", "1.04821821253962E-8"};
    // The diameter enters squared, so Sd stays 3.14, while the record keeps the −2 as typed.
    QTest::newRow("negative diameter")
        << QStringList{"6", "24", "-2", "10"}
        << Numbers{{"Re", 6},    {"Rmax", 24}, {"R0", 4},  {"R12", 12},         {"Diameter", -2},
                   {"Sd", 3.14}, {"Z1k", 10},  {"X1k", 8}, {"L", 8000.0 / 6280}}
        << QStringList{"12", "3.14", "1.27388535031847"};
}

void TestElectricalStep::computes() {
    QFETCH(QStringList, inputs);
    QFETCH(Numbers, recorded);
    QFETCH(QStringList, shown);
    for (const char32_t separator : {U'.', U','}) {
        SpeakerRecord record = MarkedRecord();
        LoggedFields fields(separator);
        TypeInputs(fields, Inputs, inputs);
        ElectricalStep(record, fields);

        CheckRecord(record, recorded);
        // replaceInStrings changes shown itself, so the comma has to be the last separator of the
        // loop; a point run after it would be compared with comma texts.
        const QStringList want = separator == U',' ? shown.replaceInStrings(".", ",") : shown;
        QCOMPARE(QStringList({fields[field::R12], fields[field::Sd], fields[field::L]}), want);
        // Comparing the whole list also rules out a field written twice and an input field written
        // back.
        QCOMPARE(fields.writes, Names({field::R12, field::Sd, field::L}));
    }
}

void TestElectricalStep::fails_data() {
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<Numbers>("recorded"); // what the step recorded before it failed
    QTest::addColumn<QString>("r12Shown");

    // The division by zero stops the step after both inputs are recorded, so R0 keeps the mark and
    // R12 its old text.
    QTest::newRow("Re zero") << QStringList{"0", "24", "2", "10"}
                             << Numbers{{"Re", 0}, {"Rmax", 24}} << "old";
    QTest::newRow("Re and Rmax zero")
        << QStringList{"0", "0", "2", "10"} << Numbers{{"Re", 0}, {"Rmax", 0}} << "old";
    // R0 = −24/6 = −4 is recorded before the root of a negative number stops the step, so it stays
    // although R12 is not reached.
    QTest::newRow("opposite signs keep R0")
        << QStringList{"6", "-24", "2", "10"} << Numbers{{"Re", 6}, {"Rmax", -24}, {"R0", -4}}
        << "old";
    // 5² − 6² = −11 has no real root. R12 was shown before that and stays, whereas Sd, although
    // recorded as 3.14, ends as an error text.
    QTest::newRow("Z1k below Re") << QStringList{"6", "24", "2", "5"}
                                  << Numbers{{"Re", 6},       {"Rmax", 24}, {"R0", 4}, {"R12", 12},
                                             {"Diameter", 2}, {"Sd", 3.14}, {"Z1k", 5}}
                                  << "12";
    // The doubles nearest to 0.1, 4.7 and 5.7 lie slightly above these numbers. Re is rounded to a
    // double and Z1k enters unrounded, so Z1k² − Re² falls just below zero and the root fails. The
    // double nearest to 6.1 lies below 6.1, which is why the row with 6.1 in computes_data
    // succeeds.
    for (const char* equal : {"0.1", "4.7", "5.7"}) {
        const double value = QByteArray(equal).toDouble();
        QTest::newRow(qPrintable(QString("Z1k equal to Re ") + equal))
            << QStringList{equal, equal, "2", equal}
            << Numbers{{"Re", value},   {"Rmax", value}, {"R0", 1},     {"R12", value},
                       {"Diameter", 2}, {"Sd", 3.14},    {"Z1k", value}}
            << QString::fromStdString(NumberToText(value, U'.'));
    }
    // An unreadable text fails before its number is recorded, so Z1k keeps the mark.
    QTest::newRow("Z1k empty") << QStringList{"6", "24", "2", ""}
                               << Numbers{{"Re", 6},   {"Rmax", 24},    {"R0", 4},
                                          {"R12", 12}, {"Diameter", 2}, {"Sd", 3.14}}
                               << "12";
    QTest::newRow("Re empty") << QStringList{"", "24", "2", "10"} << Numbers{} << "old";
    // R12 is already shown when the diameter is read, and the failure does not take it back.
    QTest::newRow("Diameter not a number")
        << QStringList{"6", "24", "2 m", "10"}
        << Numbers{{"Re", 6}, {"Rmax", 24}, {"R0", 4}, {"R12", 12}} << "12";
    // 1e499 can be read at extended precision but does not fit the double in the record, so not
    // even Re is stored.
    QTest::newRow("Re beyond a double")
        << QStringList{"1e499", "24", "2", "10"} << Numbers{} << "old";
    QTest::newRow("Z1k beyond a double")
        << QStringList{"6", "24", "2", "1e2500"}
        << Numbers{{"Re", 6}, {"Rmax", 24}, {"R0", 4}, {"R12", 12}, {"Diameter", 2}, {"Sd", 3.14}}
        << "12";
    // 1e300/1e-300 = 1e600 fits the extended range but not a double, so the step fails instead of
    // recording an infinite R0.
    QTest::newRow("R0 beyond a double") << QStringList{"1e-300", "1e300", "2", "10"}
                                        << Numbers{{"Re", 1e-300}, {"Rmax", 1e300}} << "old";
    // 3.14·1e600/4 is too large for a double, while the diameter of 1e300 fits and is recorded.
    QTest::newRow("Sd beyond a double")
        << QStringList{"6", "24", "1e300", "10"}
        << Numbers{{"Re", 6}, {"Rmax", 24}, {"R0", 4}, {"R12", 12}, {"Diameter", 1e300}} << "12";
}

void TestElectricalStep::fails() {
    QFETCH(QStringList, inputs);
    QFETCH(Numbers, recorded);
    QFETCH(QString, r12Shown);
    for (const char32_t separator : {U'.', U','}) {
        SpeakerRecord record = MarkedRecord();
        LoggedFields fields(separator);
        // The old texts tell a field that the step left alone from one that it filled; without
        // them an untouched R12 could not be told from one that was cleared.
        for (const std::string_view name : {field::R12, field::Sd, field::L}) {
            fields.FieldTable::setText(name, "old");
        }
        TypeInputs(fields, Inputs, inputs);
        ElectricalStep(record, fields);

        CheckRecord(record, recorded);
        QCOMPARE(fields[field::R12], InSeparator(r12Shown, separator));
        QCOMPARE(fields[field::Sd], QString("ERROR!"));
        QCOMPARE(fields[field::L], QString("ERROR!"));
    }
}

QTEST_APPLESS_MAIN(TestElectricalStep)
#include "tst_electrical_step.moc"
