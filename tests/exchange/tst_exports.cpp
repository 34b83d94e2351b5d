// The QSpeakers and WinISD writers: byte for byte against golden files for a known driver, the
// model names each format keeps, transliterates or refuses, the derived values, their agreement
// with the report and the check for missing steps.
#include "analysis/driver_report.h"
#include "analysis/window_steps.h"
#include "calc/failure.h"
#include "calc/field_names.h"
#include "calc/steps.h"
#include "exchange/export_formats.h"
#include "exchange/export_refused.h"
#include "exchange/exported_driver.h"
#include "exchange/qspeakers_project.h"
#include "exchange/transliteration.h"
#include "exchange/winisd_driver.h"
#include "files/file_io.h"

#include <QFile>
#include <QXmlStreamReader>
#include <QtTest>

#include <functional>
#include <string>

using namespace vufelor::exchange;
using vufelor::calc::FieldTable;
using vufelor::calc::SpeakerRecord;
using vufelor::files::ReadWholeFile;
namespace analysis = vufelor::analysis;

namespace {

using Writer = std::function<std::string(const ExportedDriver&)>;

QByteArray Golden(const QString& name) {
    QFile file(QStringLiteral(EXCHANGE_TEST_DATA "/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("missing golden file %s", qPrintable(name));
    }
    return file.readAll();
}

const QString Refused = QStringLiteral("(refused)");

constexpr const char* KnownFile = EXCHANGE_TEST_DATA "/driver.txt";

// The driver of the test data as the window computes it after "Открыть" and both "Ok" buttons.
analysis::FileRun KnownRun() {
    return analysis::RunParameterFile(ReadWholeFile(KnownFile), analysis::DefaultResolutions());
}

ExportedDriver KnownDriver(const analysis::Air& air = analysis::WinIsdAir) {
    return DriverFromRecord(KnownRun().record, air);
}

// The model attribute of the project's speaker, as an XML reader gives it back.
QString ReadBackModel(const std::string& project) {
    QXmlStreamReader xml(QByteArray::fromStdString(project));
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("speaker")) {
            return xml.attributes().value(QLatin1String("model")).toString();
        }
        if (xml.name() != QLatin1String("project")) {
            xml.skipCurrentElement();
        }
    }
    return QStringLiteral("(no speaker: %1)").arg(xml.errorString());
}

} // namespace

class TestExports : public QObject {
    Q_OBJECT

private slots:
    // Through the table of formats, as both front ends write them.
    void goldenFiles_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("golden");
        QTest::newRow("QSpeakers") << "qspeakers"
                                   << "driver.qsp";
        QTest::newRow("WinISD") << "wdr"
                                << "driver.wdr";
    }
    void goldenFiles() {
        QFETCH(QString, format);
        QFETCH(QString, golden);
        const ExportFormat* chosen = FindExportFormat(format.toStdString());
        QVERIFY(chosen != nullptr);
        const analysis::FileRun run = KnownRun();
        const std::string bytes = chosen->write({run.record, run.report, KnownFile}, chosen->air);
        QCOMPARE(QByteArray::fromStdString(bytes), Golden(golden));
    }

    // An export in the program's air and the report of the same driver give the same doubles for
    // every value they share; WinISD's air moves only what depends on the air.
    void exportsAgreeWithTheReport() {
        const analysis::FileRun run = KnownRun();
        const ExportedDriver ours = DriverFromRecord(run.record, analysis::ProgramAir);
        const ExportedDriver winIsd = DriverFromRecord(run.record, analysis::WinIsdAir);
        using Q = analysis::Quantity;
        const auto reported = [&run](Q q) { return analysis::At(run.report.values, q); };
        QCOMPARE(ours.Bl, reported(Q::Bl));
        QCOMPARE(ours.Rms, reported(Q::Rms));
        QCOMPARE(ours.Ebp, reported(Q::EBP));
        QCOMPARE(ours.Spl1W, reported(Q::Spl1W));
        QCOMPARE(ours.Spl2V83, reported(Q::Spl2V83));
        QVERIFY(qAbs(100 * ours.Eta0 - reported(Q::Eta0)) <= 1e-15 * reported(Q::Eta0));
        QCOMPARE(winIsd.Bl, ours.Bl);
        QCOMPARE(winIsd.Ebp, ours.Ebp);
        QVERIFY(qAbs(winIsd.Spl1W - ours.Spl1W) > 0.005); // the airs differ by 0.012 dB
        QCOMPARE(winIsd.air.speedOfSound, analysis::WinIsdAir.speedOfSound);
    }

    // Each value worked out separately from the known driver's recorded results.
    void derivedValues_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        const ExportedDriver d = KnownDriver();
        QTest::newRow("Mms kg") << d.Mms << 0.012857142857142857;
        QTest::newRow("Vas m3") << d.Vas << 0.0213717459742194;
        QTest::newRow("Le H") << d.Le << 0.001060681686839547;
        QTest::newRow("Bl") << d.Bl << 5.055372946323587;
        QTest::newRow("Rms") << d.Rms << 0.7138769728050396;
        QTest::newRow("Dd") << d.Dd << 0.12996704359270866;
        QTest::newRow("EBP") << d.Ebp << 51.02586465006988;
        QTest::newRow("eta0") << d.Eta0 << 0.0024434857386596825;
        QTest::newRow("SPL 1 W") << d.Spl1W << 86.03449135110851;
        QTest::newRow("SPL 2.83 V") << d.Spl2V83 << 87.14630316661177;
    }
    void derivedValues() {
        QFETCH(double, value);
        QFETCH(double, expected);
        QVERIFY2(qAbs(value - expected) <= 1e-12 * qAbs(expected),
                 qPrintable(
                     QStringLiteral("%1 != %2").arg(value, 0, 'g', 17).arg(expected, 0, 'g', 17)));
    }

    // What each format keeps of a model name: QSpeakers the name itself or a refusal, WinISD
    // the name in printable ASCII (Cyrillic as GOST 7.79-2000 system B spells it) or a refusal
    // when no letter or digit is left.
    void modelNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("qspeakersKeeps");
        QTest::addColumn<QString>("winIsd");
        QTest::newRow("plain") << "SB Acoustics 12" << true << "SB Acoustics 12";
        QTest::newRow("quotes") << "6.5\" \"pro\"" << true << "6.5\" \"pro\"";
        QTest::newRow("apostrophe") << "Bob's" << true << "Bob's";
        QTest::newRow("ampersand, angle brackets") << "A&B <C> &amp;" << true << "A&B <C> &amp;";
        QTest::newRow("equals, semicolon, brackets") << "x=y;[Driver]" << true << "x=y;[Driver]";
        QTest::newRow("Soviet driver") << "35ГДН-1-4" << true << "35GDN-1-4";
        QTest::newRow("Cyrillic words") << "Вуфер 25ГДН" << true << "Vufer 25GDN";
        QTest::newRow("capitals spelled with two letters")
            << "Шар ЩИТ Жук ЮЯ" << true << "Shar SHHIT Zhuk YUYA";
        QTest::newRow("ц before е, и, ы, й, and elsewhere")
            << "цепь цапля" << true << "cep` czaplya";
        QTest::newRow("signs and ё") << "съёмный объём" << true << "s``yomny`j ob``yom";
        QTest::newRow("Ukrainian") << "Київ Євген ґ" << true << "Kiyiv Yevgen g`";
        QTest::newRow("accented Latin loses its accents") << "Mönch é" << true << "Monch e";
        QTest::newRow("line feed left out") << "A\nB" << false << "AB";
        QTest::newRow("tab left out") << "A\tB" << false << "AB";
        QTest::newRow("DEL left out") << "A\x7f" << true << "A";
        QTest::newRow("empty") << "" << true << "";
        QTest::newRow("no letter left") << "★☆" << true << Refused;
        QTest::newRow("only another script") << "漢字" << true << Refused;
    }
    void modelNames() {
        QFETCH(QString, name);
        QFETCH(bool, qspeakersKeeps);
        QFETCH(QString, winIsd);
        ExportedDriver driver = KnownDriver();
        driver.Model = name.toStdString();

        try {
            const std::string project = QSpeakersProject(driver);
            QVERIFY(qspeakersKeeps);
            QCOMPARE(ReadBackModel(project), name);
        } catch (const ExportRefused& refused) {
            QVERIFY(!qspeakersKeeps);
            QVERIFY(refused.reason() == ExportRefused::Reason::NameNotAllowed);
        }
        try {
            const std::string file = WinIsdDriver(driver);
            QVERIFY2(winIsd != Refused, file.c_str());
            const std::string line = "\r\nModel=" + winIsd.toStdString() + "\r\nFs=";
            QVERIFY2(file.find(line) != std::string::npos, file.c_str());
        } catch (const ExportRefused& refused) {
            QCOMPARE(winIsd, Refused);
            QVERIFY(refused.reason() == ExportRefused::Reason::NameNotAllowed);
        }
    }

    // The sealed box that the project starts with: the flattest closed box (Qtc 0.707) where the
    // driver's Qts is below that, else a box of its Vas; in litres to a tenth.
    void qspeakersSealedBox_data() {
        QTest::addColumn<double>("qts");
        QTest::addColumn<double>("vas"); // m³
        QTest::addColumn<QString>("volume");
        QTest::newRow("Qts 0.4: Vas/((0.7071/0.4)² - 1)") << 0.4 << 0.030 << "14.1";
        QTest::newRow("Qts 0.3") << 0.3 << 0.050 << "11";
        QTest::newRow("Qts at 0.707 and above: Vas") << 0.8 << 0.0213 << "21.3";
        QTest::newRow("a box below a tenth of a litre keeps QSpeakers' default")
            << 0.3 << 0.0001 << "0.01";
    }
    void qspeakersSealedBox() {
        QFETCH(double, qts);
        QFETCH(double, vas);
        QFETCH(QString, volume);
        ExportedDriver driver = KnownDriver();
        driver.Qts = qts;
        driver.Vas = vas;
        const QString project = QString::fromStdString(QSpeakersProject(driver));
        const QString first = QStringLiteral("<box type=\"sealed\" volume=\"%1\"/>").arg(volume);
        QVERIFY2(project.indexOf(QStringLiteral("<box type=\"sealed\"")) == project.indexOf(first),
                 qPrintable(project));
    }

    // Results that give no real value refuse the export and name the quantity.
    void notComputable_data() {
        QTest::addColumn<double>("mms");
        QTest::addColumn<double>("qes");
        QTest::addColumn<double>("vas");
        QTest::addColumn<QString>("quantity");
        QTest::newRow("no mechanical step: Qes 0") << 0.0 << 0.0 << 0.0 << "Bl";
        QTest::newRow("negative Mms (weight taken off)") << -12.0 << 0.9 << 20.0 << "Bl";
        QTest::newRow("negative Vas (air load above Mms)") << 12.0 << 0.9 << -20.0 << "SPL";
        QTest::newRow("efficiency beyond a double") << 12.0 << 1e-300 << 1e300 << "η0";
    }
    void notComputable() {
        QFETCH(double, mms);
        QFETCH(double, qes);
        QFETCH(double, vas);
        QFETCH(QString, quantity);
        SpeakerRecord record;
        record.Fs = 48;
        record.Re = 6.2;
        record.Qms = 5;
        record.Qes = qes;
        record.Mms = mms;
        record.Sd = 0.013;
        record.Vas = vas;
        try {
            DriverFromRecord(record, analysis::ProgramAir);
            QFAIL("exported anyway");
        } catch (const ExportRefused& refused) {
            QVERIFY(refused.reason() == ExportRefused::Reason::NotComputable);
            QCOMPARE(QString::fromStdString(refused.subject()), quantity);
        }
    }

    void firstStepToRun_data() {
        QTest::addColumn<QString>("electrical");
        QTest::addColumn<QString>("mechanical");
        QTest::addColumn<int>("step");
        QTest::newRow("nothing run") << ""
                                     << "" << int(vufelor::analysis::MissingStep::Electrical);
        QTest::newRow("electrical failed")
            << "ERROR!"
            << "1" << int(vufelor::analysis::MissingStep::Electrical);
        QTest::newRow("mechanical not run")
            << "1"
            << "" << int(vufelor::analysis::MissingStep::Mechanical);
        QTest::newRow("mechanical failed")
            << "1"
            << "ERROR!" << int(vufelor::analysis::MissingStep::Mechanical);
        QTest::newRow("both shown") << "1"
                                    << "1" << int(vufelor::analysis::MissingStep::None);
    }
    void firstStepToRun() {
        QFETCH(QString, electrical);
        QFETCH(QString, mechanical);
        QFETCH(int, step);
        FieldTable fields;
        for (std::string_view name : vufelor::calc::field::ElectricalResults) {
            fields.setText(name, electrical.toStdString());
        }
        for (std::string_view name : vufelor::calc::field::MechanicalResults) {
            fields.setText(name, "2");
        }
        // One result field of the mechanical step is enough to make it missing.
        fields.setText(vufelor::calc::field::MechanicalResults.back(), mechanical.toStdString());
        QCOMPARE(int(vufelor::analysis::StepStillToRun(fields)), step);
    }
};

QTEST_GUILESS_MAIN(TestExports)
#include "tst_exports.moc"
