// The report's page: every number fits its column, a driver without a weight gets its Q's and a
// graph, and the PDF embeds both the regular and the bold face it is set in.
#include "analysis/driver_report.h"
#include "pdf/report_face.h"
#include "pdf/report_page.h"
#include "pdf/value_cell.h"

#include <QDate>
#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

Q_DECLARE_METATYPE(vufelor::analysis::WindowInputs)

using namespace vufelor;
using analysis::Quantity;

namespace {

// A 6.5" woofer's hand readings: Re, Fs, Rmax, Diameter, Z1k, F1, F2, AddedMass, FsLoaded.
constexpr analysis::WindowInputs Woofer = {6.2, 42.0, 48.0, 0.13, 7.5, 30.6, 57.7, 10.0, 33.0};

analysis::WindowInputs With(std::initializer_list<std::pair<Quantity, double>> changes) {
    analysis::WindowInputs r = Woofer;
    for (auto [q, value] : changes) {
        r[static_cast<std::size_t>(q)] = value;
    }
    return r;
}

analysis::DriverReport Analysed(const analysis::WindowInputs& readings) {
    return analysis::AnalyseDriver("test", readings, analysis::DefaultResolutions(), U'.');
}

} // namespace

class TestReportPage : public QObject {
    Q_OBJECT

private slots:
    void valuesFitTheirColumn_data();
    void valuesFitTheirColumn();
    void driverWithoutWeightHasItsQsAndAGraph_data();
    void driverWithoutWeightHasItsQsAndAGraph();
    void pdfEmbedsARegularAndABoldFace();
};

// The extremes that wild readings give (a diameter typed in cm makes Vas 3.3 million litres), a
// tweeter's Cms in m/N, and the limits of a double.
void TestReportPage::valuesFitTheirColumn_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("uncertainty");
    QTest::addColumn<QString>("shows");
    QTest::newRow("Cms of a tweeter") << 5.2e-7 << 1.1e-8 << "(5,20 ± 0,11)·10⁻⁷";
    QTest::newRow("Cms, no ±") << 5.2e-7 << double(NAN) << "5,2·10⁻⁷";
    QTest::newRow("Vas of a diameter in cm") << 3309964.0 << 41000.0 << "·10⁶";
    QTest::newRow("Mmd far below zero") << -919787.0 << 1200.0 << "-919800 ± 1200";
    QTest::newRow("largest double") << 1.7e308 << double(NAN) << "·10³⁰⁸";
    QTest::newRow("smallest normal double") << -2.3e-308 << 1e-310 << "·10⁻³⁰⁸";
    QTest::newRow("a ± far above its value") << 42.0 << 3e12 << "";
    QTest::newRow("a ± far below its value") << 1.2345678e5 << 1e-9 << "123457";
    QTest::newRow("plain") << 42.13 << 0.029 << "42,130 ± 0,029";
    QTest::newRow("zero") << 0.0 << double(NAN) << "0";
}

void TestReportPage::valuesFitTheirColumn() {
    QFETCH(double, value);
    QFETCH(double, uncertainty);
    QFETCH(QString, shows);
    // The page's own resolution: the PDF writer's 300 dots per inch.
    QImage page(10, 10, QImage::Format_RGB32);
    page.setDotsPerMeterX(11811);
    page.setDotsPerMeterY(11811);
    const double width = pdf::ValueColumnWidth / 25.4 * 300;
    const pdf::ValueCell cell =
        pdf::FitValueCell(value, uncertainty, pdf::ReportFont(9), &page, width);
    QVERIFY2(QFontMetricsF(cell.font, &page).horizontalAdvance(cell.text) <= width,
             qPrintable(cell.text));
    QVERIFY2(cell.text.contains(shows), qPrintable(cell.text));
    // A reader of the page knows no "e-07", and never sees inf or nan.
    QVERIFY2(!cell.text.contains(QRegularExpression("[eE]|inf|nan")), qPrintable(cell.text));
    QVERIFY(cell.font.pointSizeF() >= 5);
}

// A tweeter cannot carry a weight: its report still has every Q, what follows from them, and a
// graph of the model, with or without L.
void TestReportPage::driverWithoutWeightHasItsQsAndAGraph_data() {
    QTest::addColumn<analysis::WindowInputs>("readings");
    QTest::addColumn<bool>("withL");
    QTest::newRow("no weight") << With({{Quantity::AddedMass, 0}, {Quantity::FsLoaded, 0}}) << true;
    QTest::newRow("no weight, Z below Re")
        << With({{Quantity::AddedMass, 0}, {Quantity::FsLoaded, 0}, {Quantity::Z1k, 6.0}}) << false;
}

void TestReportPage::driverWithoutWeightHasItsQsAndAGraph() {
    QFETCH(analysis::WindowInputs, readings);
    QFETCH(bool, withL);
    const analysis::DriverReport report = Analysed(readings);
    QVERIFY(report.withoutWeight);
    for (Quantity q : {Quantity::Qms, Quantity::Qes, Quantity::Qts, Quantity::EBP, Quantity::Res}) {
        QVERIFY2(std::isfinite(At(report.values, q)) && At(report.values, q) > 0,
                 analysis::Info(q).symbol.data());
        QVERIFY(std::isfinite(At(report.uncertainties, q)));
    }
    // The same Q's as a run with the weight: they never needed it.
    const analysis::DriverReport weighed = Analysed(Woofer);
    QCOMPARE(At(report.values, Quantity::Qts), At(weighed.values, Quantity::Qts));
    for (Quantity q : {Quantity::Cms, Quantity::Mms, Quantity::Vas, Quantity::Bl}) {
        QVERIFY(std::isnan(At(report.values, q)));
    }
    const plot::ImpedancePlot graph = pdf::ReportPlot(report);
    QCOMPARE(graph.curves.size(), std::size_t(1));
    QVERIFY(graph.curves[0].points.size() > 100);
    QCOMPARE(graph.title.contains("L не вычислена"), !withL);
}

// Every PDF embeds a regular and a bold face: a page asking for a face the system lacks came
// out all in bold on Windows.
void TestReportPage::pdfEmbedsARegularAndABoldFace() {
    const QString pdffonts = QStandardPaths::findExecutable("pdffonts");
    if (pdffonts.isEmpty()) {
        QSKIP("pdffonts (poppler-utils) is not installed");
    }
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath("report.pdf"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(pdf::ReportPdf({Analysed(Woofer)}, QDate(2026, 1, 1)));
    file.close();
    QProcess run;
    run.start(pdffonts, {file.fileName()});
    QVERIFY(run.waitForFinished(60000));
    QCOMPARE(run.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(run.readAllStandardOutput()).split('\n');
    bool regular = false, bold = false;
    // name, type (of one or more words), encoding, emb, sub, uni, object number, generation
    for (const QString& line : lines.mid(2)) {
        const QStringList columns = line.split(' ', Qt::SkipEmptyParts);
        if (columns.size() < 8 || columns[columns.size() - 5] != "yes") {
            continue;
        }
        const bool isBold = columns[0].contains("Bold", Qt::CaseInsensitive);
        bold = bold || isBold;
        regular = regular || !isBold;
    }
    QVERIFY2(regular && bold, qPrintable(lines.join('\n')));
}

QTEST_MAIN(TestReportPage)
#include "tst_report_page.moc"
