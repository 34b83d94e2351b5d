/*
 * Runs MechanicalStep on a record and a table of typed fields, then checks the numbers left in the
 * record, the texts left in the fields and the order of the writes. One table holds inputs that
 * give results, the other inputs that stop the step at different points, which pins down how much
 * is recorded and shown before a failure. The step builds on R0 and Sd from the electrical step,
 * so the tests set these two by hand.
 */
#include "record_fields.h"

#include "calc/field_numbers.h"
#include "calc/steps.h"

#include <QtTest>

using namespace vufelor::calc;

namespace {
// In the order the step shows them
const std::vector<std::string_view> ResultFields = {field::Qms, field::Qes, field::Qts, field::Cms,
                                                    field::Vas, field::Mms, field::Mmd};
// After a failure the result fields get the error text in this order, not in display order: Cms to
// Mmd come first, the Q values last.
const QStringList FailureOrder =
    Names({field::Cms, field::Vas, field::Mms, field::Mmd, field::Qms, field::Qes, field::Qts});

// The texts of an "inputs" column pair with these names by position: 40, 30, 50, 30, 20 means Fs
// 40, F1 30, F2 50, AddedMass 30, FsLoaded 20.
const std::vector<std::string_view> Inputs = {field::Fs, field::F1, field::F2, field::AddedMass,
                                              field::FsLoaded};

// The record as the worked electrical example (Re 6, Rmax 24, Diameter 2, Z1k 10) leaves it,
// every other number marked.
SpeakerRecord AfterElectricalExample() {
    // R0 is Rmax / Re = 24 / 6 = 4, and Sd is 3.14 * (2 / 2)^2 = 3.14 for a diameter of 2.
    SpeakerRecord record = MarkedRecord();
    record.R0 = 4;
    record.Sd = 3.14;
    return record;
}

} // namespace

class TestMechanicalStep : public QObject {
    Q_OBJECT

private slots:
    void computes_data();
    void computes();
    void fails_data();
    void fails();
};

// The worked row by hand: Qms = 40 * sqrt(4) / (50 - 30) = 4, Qes = 4 / (4 - 1) = 4/3, Qts = Qms *
// Qes / (Qms + Qes) = 1, Mms = 30 / ((40 / 20)^2 - 1) = 10.
void TestMechanicalStep::computes_data() {
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<Numbers>("recorded");
    QTest::addColumn<QStringList>("shown"); // Qms, Qes, Qts, Cms, Vas, Mms, Mmd

    // Exact values from a rational-number model of arithmetic with a 64-bit significand,
    // independent of this code (Sd^1.5 to 60 digits). Vas divides by Mms, the mass with its air
    // load, so it stays positive while Mmd is negative.
    QTest::newRow("worked example")
        << QStringList{"40", "30", "50", "30", "20"}
        << Numbers{{"Fs", 40},
                   {"Qms", 4},
                   {"Qes", 4.0 / 3},
                   {"Qts", 1},
                   {"FsLoaded", 20},
                   {"AddedMass", 30},
                   {"Cms", 0.0015847498884336078},
                   {"Mms", 10},
                   {"Mmd", -3189.3541512311513},
                   {"Vas", 2216631.6931750765}}
        << QStringList{"4",  "1.33333333333333", "1", "0.00158474988843361", "2216631.69317508",
                       "10", "-3189.35415123115"};
    // Mms = 30 / ((40 / 50)^2 - 1) = 30 / -0.36 = -83.33, and Cms and Vas turn negative with it.
    // The step shows such values instead of an error.
    QTest::newRow("loaded resonance above Fs") << QStringList{"40", "30", "50", "30", "50"}
                                               << Numbers{{"Fs", 40},
                                                          {"Qms", 4},
                                                          {"Qes", 4.0 / 3},
                                                          {"Qts", 1},
                                                          {"FsLoaded", 50},
                                                          {"AddedMass", 30},
                                                          {"Cms", -0.00019016998661203295},
                                                          {"Mms", -83.33333333333333},
                                                          {"Mmd", -3282.6874845644847},
                                                          {"Vas", -265995.8031810092}}
                                               << QStringList{"4",
                                                              "1.33333333333333",
                                                              "1",
                                                              "-0.000190169986612033",
                                                              "-265995.803181009",
                                                              "-83.3333333333333",
                                                              "-3282.68748456448"};
    // F2 - F1 is -20, so the Q values change sign; the mechanical values do not depend on F1 or
    // F2.
    QTest::newRow("F1 above F2")
        << QStringList{"40", "50", "30", "30", "20"}
        << Numbers{{"Fs", 40},
                   {"Qms", -4},
                   {"Qes", -4.0 / 3},
                   {"Qts", -1},
                   {"FsLoaded", 20},
                   {"AddedMass", 30},
                   {"Cms", 0.0015847498884336078},
                   {"Mms", 10},
                   {"Mmd", -3189.3541512311513},
                   {"Vas", 2216631.6931750765}}
        << QStringList{"-4", "-1.33333333333333", "-1", "0.00158474988843361", "2216631.69317508",
                       "10", "-3189.35415123115"};
}

void TestMechanicalStep::computes() {
    QFETCH(QStringList, inputs);
    QFETCH(Numbers, recorded);
    QFETCH(QStringList, shown);
    for (const char32_t separator : {U'.', U','}) {
        SpeakerRecord record = AfterElectricalExample();
        LoggedFields fields(separator);
        TypeInputs(fields, Inputs, inputs);
        MechanicalStep(record, fields);

        recorded.insert({{"R0", 4}, {"Sd", 3.14}});
        CheckRecord(record, recorded);
        QStringList actual;
        for (const std::string_view name : ResultFields) {
            actual << fields[name];
        }
        QStringList want = shown;
        if (separator == U',') {
            want.replaceInStrings(".", ",");
        }
        QCOMPARE(actual, want);
        // The log must hold one write for each result and none for the typed inputs, so a field
        // written twice fails here even if its text is right.
        QCOMPARE(fields.writes, Names({field::Qms, field::Qes, field::Qts, field::Cms, field::Vas,
                                       field::Mms, field::Mmd}));
    }
}

void TestMechanicalStep::fails_data() {
    QTest::addColumn<double>("r0");
    QTest::addColumn<double>("sd");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<Numbers>("recorded"); // what the step recorded before it failed
    QTest::addColumn<bool>("qShown");      // the Q fields were shown before the failure

    const QStringList example = {"40", "30", "50", "30", "20"};
    const Numbers qs = {{"Fs", 40}, {"Qms", 4}, {"Qes", 4.0 / 3}, {"Qts", 1}};
    const auto with = [](Numbers numbers, const Numbers& more) {
        numbers.insert(more);
        return numbers;
    };

    // Qms = 40 * 0 / 20 = 0 and Qes = 0 / (0 - 1) = -0 are recorded before Qts becomes 0 / 0. The
    // Q fields are shown together, so none appears before this failure.
    QTest::newRow("electrical step not run: 0/0 in Qts")
        << 0.0 << 0.0 << example << Numbers{{"Fs", 40}, {"Qms", 0}, {"Qes", -0.0}} << false;
    QTest::newRow("R0 of 1: division by zero in Qes")
        << 1.0 << 3.14 << example << Numbers{{"Fs", 40}, {"Qms", 2}} << false;
    QTest::newRow("negative R0: square root")
        << -4.0 << 3.14 << example << Numbers{{"Fs", 40}} << false;
    QTest::newRow("F1 equal to F2")
        << 4.0 << 3.14 << QStringList{"40", "30", "30", "30", "20"} << Numbers{{"Fs", 40}} << false;
    QTest::newRow("Fs empty") << 4.0 << 3.14 << QStringList{"", "30", "50", "30", "20"} << Numbers{}
                              << false;
    QTest::newRow("F1 not a number") << 4.0 << 3.14 << QStringList{"40", "30 Hz", "50", "30", "20"}
                                     << Numbers{{"Fs", 40}} << false;
    // AddedMass holds a good 30 but is not expected in the record: the step reads FsLoaded first,
    // the reverse of their order in Inputs.
    QTest::newRow("FsLoaded empty after the Q values were shown")
        << 4.0 << 3.14 << QStringList{"40", "30", "50", "30", ""} << qs << true;
    QTest::newRow("AddedMass zero") << 4.0 << 3.14 << QStringList{"40", "30", "50", "0", "20"}
                                    << with(qs, {{"FsLoaded", 20}, {"AddedMass", 0}}) << true;
    QTest::newRow("FsLoaded zero") << 4.0 << 3.14 << QStringList{"40", "30", "50", "30", "0"}
                                   << with(qs, {{"FsLoaded", 0}, {"AddedMass", 30}}) << true;
    // (40 / 40)^2 - 1 is 0, so Cms is 0 and gets recorded before Mms fails.
    QTest::newRow("FsLoaded equal to Fs: Cms 0, then division by zero")
        << 4.0 << 3.14 << QStringList{"40", "30", "50", "30", "40"}
        << with(qs, {{"FsLoaded", 40}, {"AddedMass", 30}, {"Cms", 0}}) << true;
    QTest::newRow("Sd zero: logarithm of zero")
        << 4.0 << 0.0 << example
        << with(qs,
                {{"FsLoaded", 20}, {"AddedMass", 30}, {"Cms", 0.0015847498884336078}, {"Mms", 10}})
        << true;
    // Fs squared is 1e-400, so Cms overflows. The Q values still come out, with Qts = 1e-201 / 4 =
    // 2.5e-202, although the product Qms * Qes, about 3e-403, is below what a double can hold.
    QTest::newRow("Cms beyond a double")
        << 4.0 << 3.14 << QStringList{"1e-200", "30", "50", "30", "2e-200"}
        << Numbers{{"Fs", 1e-200},    {"Qms", 1e-201},      {"Qes", 1e-201 / 3},
                   {"Qts", 2.5e-202}, {"FsLoaded", 2e-200}, {"AddedMass", 30}}
        << true;
}

void TestMechanicalStep::fails() {
    QFETCH(double, r0);
    QFETCH(double, sd);
    QFETCH(QStringList, inputs);
    QFETCH(Numbers, recorded);
    QFETCH(bool, qShown);
    for (const char32_t separator : {U'.', U','}) {
        SpeakerRecord record = MarkedRecord();
        record.R0 = r0;
        record.Sd = sd;
        LoggedFields fields(separator);
        // Earlier texts must not survive a failure. The qualified call keeps this preparation out
        // of fields.writes, which is compared below.
        for (const std::string_view name : ResultFields) {
            fields.FieldTable::setText(name, "old");
        }
        TypeInputs(fields, Inputs, inputs);
        MechanicalStep(record, fields);

        recorded.insert({{"R0", r0}, {"Sd", sd}});
        CheckRecord(record, recorded);
        for (const std::string_view name : ResultFields) {
            QCOMPARE(fields[name], QString("ERROR!"));
        }
        // A late failure makes ten writes: the three Q values, then the error text in the seven
        // fields, which overwrites those Q values.
        const QStringList shownFirst = Names({field::Qms, field::Qes, field::Qts});
        QCOMPARE(fields.writes, qShown ? shownFirst + FailureOrder : FailureOrder);
    }
}

QTEST_APPLESS_MAIN(TestMechanicalStep)
#include "tst_mechanical_step.moc"
