// The window's documents come from what its two steps recorded: for readings run once through
// both steps they are the documents that the report path computes by running the steps again,
// and a lower step whose results no longer follow from the upper one's is seen as such.
#include "analysis/window_steps.h"
#include "calc/field_names.h"
#include "exchange/export_formats.h"
#include "files/parameter_file.h"
#include "workflow/window_driver.h"

#include "failure_of.h"

#include <QtTest>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace vufelor;
using workflow::DriverState;

namespace {

// Re, Fs, Rmax, Diameter, Z1k, F1, F2, AddedMass, FsLoaded of a 6.5" woofer measured by hand.
constexpr analysis::WindowInputs Woofer = {6.2, 42.0, 48.0, 0.13, 7.5, 30.6, 57.7, 10.0, 33.0};
// Readings that some checks refuse: F1 and F2 far from Fs, a weight that hardly moves it.
constexpr analysis::WindowInputs Doubtful = {3.4, 61.5, 27.0, 0.205, 4.1, 20.0, 140.0, 2.0, 61.0};

constexpr workflow::NotWholeWords Words = {"electrical", "mechanical", "stale"};

// Fields typed again, each with its new text.
using Typed = std::vector<std::pair<std::string_view, const char*>>;

const exchange::ExportFormat& Json() {
    return *exchange::FindExportFormat("json");
}

// The window: fields with a separator, the record, and the driver that its buttons run.
struct Window {
    explicit Window(char32_t separator) : fields(separator) {}
    calc::FieldTable fields;
    calc::SpeakerRecord record;
    workflow::WindowDriver driver;

    // The readings typed as "Открыть" shows them, and one "Ok" or both.
    void type(const std::string& model, const analysis::WindowInputs& readings) {
        files::ShowInputs(analysis::InputsOf(model, readings), fields);
    }
    void type(std::string_view field, const char* text) { fields.setText(field, text); }
    void upper() { driver.runElectricalStep(record, fields); }
    void lower() { driver.runMechanicalStep(record, fields); }
};

} // namespace

Q_DECLARE_METATYPE(vufelor::analysis::WindowInputs)
Q_DECLARE_METATYPE(Typed)

class TestWindowDriver : public QObject {
    Q_OBJECT

private slots:
    void documentsEqualTheReportPath_data();
    void documentsEqualTheReportPath();
    void upperStepRunAgain_data();
    void upperStepRunAgain();
    void recordChangedAfterTheStepsChangesNoDocument();
};

void TestWindowDriver::documentsEqualTheReportPath_data() {
    QTest::addColumn<char32_t>("separator");
    QTest::addColumn<analysis::WindowInputs>("readings");
    QTest::addColumn<bool>("checksPass");
    QTest::newRow("point") << U'.' << Woofer << true;
    QTest::newRow("comma") << U',' << Woofer << true;
    QTest::newRow("checks refuse some readings") << U'.' << Doubtful << false;
}

// Every document the window writes, byte for byte: the report's JSON and CSV, and the driver
// files, which read the record that the steps leave.
void TestWindowDriver::documentsEqualTheReportPath() {
    QFETCH(char32_t, separator);
    QFETCH(analysis::WindowInputs, readings);
    QFETCH(bool, checksPass);
    Window window(separator);
    window.type("Динамик 10ГД-34", readings);
    window.upper();
    window.lower();
    QCOMPARE(int(window.driver.state(window.fields)), int(DriverState::Whole));
    const workflow::RecordedDriver recorded = window.driver.recorded(window.fields, Words);

    const analysis::DriverReport rerun = analysis::AnalyseDriver(
        "Динамик 10ГД-34", readings, analysis::DefaultResolutions(), separator);
    calc::FieldTable again(separator);
    calc::SpeakerRecord steps =
        analysis::RunBothSteps(analysis::InputsOf("Динамик 10ГД-34", readings), again);
    const bool passed = std::all_of(rerun.checks.begin(), rerun.checks.end(),
                                    [](const analysis::Check& check) { return check.passed; });
    QCOMPARE(passed, checksPass);
    for (const exchange::ExportFormat& format : exchange::ExportFormats) {
        for (const report::CsvStyle csv :
             {report::CsvStyle::Rfc4180, report::CsvStyle::DecimalComma}) {
            const std::string expected =
                format.write({steps, rerun, "driver.txt", csv}, format.air);
            QCOMPARE(QByteArray::fromStdString(recorded.exportFile(format, "driver.txt", csv)),
                     QByteArray::fromStdString(expected));
        }
    }
    // The report's readings are those typed, F1 and F2 among them.
    QCOMPARE(recorded.readings(), readings);
}

void TestWindowDriver::upperStepRunAgain_data() {
    namespace field = calc::field;
    QTest::addColumn<Typed>("retyped"); // before the upper "Ok" runs again
    QTest::addColumn<int>("state");
    QTest::newRow("same readings") << Typed{} << int(DriverState::Whole);
    QTest::newRow("another Z1k: only L moves")
        << Typed{{field::Z1k, "9.1"}} << int(DriverState::Whole);
    QTest::newRow("another Re") << Typed{{field::Re, "7"}} << int(DriverState::MechanicalStale);
    QTest::newRow("another diameter: Sd moves")
        << Typed{{field::Diameter, "0.15"}} << int(DriverState::MechanicalStale);
    // R0 = Rmax / Re stays what it was, and with it every result of the lower step.
    QTest::newRow("Re and Rmax halved")
        << Typed{{field::Re, "3.1"}, {field::Rmax, "24"}} << int(DriverState::Whole);
    QTest::newRow("upper step fails")
        << Typed{{field::Re, "x"}} << int(DriverState::ElectricalToRun);
}

void TestWindowDriver::upperStepRunAgain() {
    QFETCH(Typed, retyped);
    QFETCH(int, state);
    Window window(U'.');
    window.type("a", Woofer);
    window.upper();
    window.lower();
    for (const auto& [name, text] : retyped) {
        window.type(name, text);
    }
    window.upper();

    QCOMPARE(int(window.driver.state(window.fields)), state);
    if (state == int(DriverState::Whole)) {
        // What the window shows now: the upper step's new results, the lower step's as they were.
        const workflow::RecordedDriver recorded = window.driver.recorded(window.fields, Words);
        const calc::SpeakerRecord& shown = recorded.record();
        QCOMPARE(shown.L, window.record.L);
        QCOMPARE(shown.Re, window.record.Re);
        QCOMPARE(shown.Qms, window.record.Qms);
        QCOMPARE(shown.Vas, window.record.Vas);
        // And they belong together: the steps run afresh on these readings give the same report.
        const analysis::DriverReport afresh =
            analysis::AnalyseDriver("a", recorded.readings(), analysis::DefaultResolutions(), U'.');
        QCOMPARE(QByteArray::fromStdString(recorded.exportFile(Json(), "a", {})),
                 QByteArray::fromStdString(Json().write({shown, afresh, "a"}, Json().air)));
        return;
    }
    const QString said = FailureOf([&] { window.driver.recorded(window.fields, Words); });
    const bool stale = state == int(DriverState::MechanicalStale);
    QCOMPARE(said, QString(stale ? "stale" : "electrical"));
    if (stale) {
        // The lower "Ok" once more makes the results one driver again.
        window.lower();
        QCOMPARE(int(window.driver.state(window.fields)), int(DriverState::Whole));
    }
}

// "Открыть" records the file's readings and a save records F1 and F2, while the results on show
// stay those of the steps: the documents stay with the steps too.
void TestWindowDriver::recordChangedAfterTheStepsChangesNoDocument() {
    Window window(U'.');
    window.type("a", Woofer);
    window.upper();
    window.lower();
    const std::string before = window.driver.recorded(window.fields, Words)
                                   .exportFile(Json(), "a.json", report::CsvStyle::Rfc4180);

    files::RecordInputs(window.record, analysis::InputsOf("b", Doubtful));
    window.record.F1 = 1.0;

    const std::string after = window.driver.recorded(window.fields, Words)
                                  .exportFile(Json(), "a.json", report::CsvStyle::Rfc4180);
    QCOMPARE(QByteArray::fromStdString(after), QByteArray::fromStdString(before));
}

QTEST_GUILESS_MAIN(TestWindowDriver)
#include "tst_window_driver.moc"
