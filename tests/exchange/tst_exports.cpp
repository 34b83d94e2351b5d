// The QSpeakers and WinISD writers: byte for byte against golden files for a known driver, the
// model names each format keeps or refuses, the derived values and the check for missing steps.
#include "analysis/program_steps.h"
#include "calc/field_names.h"
#include "calc/steps.h"
#include "exchange/export_refused.h"
#include "exchange/exported_driver.h"
#include "exchange/qspeakers_project.h"
#include "exchange/recomputed_record.h"
#include "exchange/winisd_driver.h"

#include <QFile>
#include <QXmlStreamReader>
#include <QtTest>

#include <functional>
#include <string>

using namespace vufelor;

namespace {

using Writer = std::function<std::string(const ExportedDriver&)>;

QByteArray Golden(const QString& name) {
    QFile file(QStringLiteral(EXCHANGE_TEST_DATA "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing golden file %s", qPrintable(name));
    return file.readAll();
}

// The driver of the test data as the window computes it after "Открыть" and both "Ok" buttons.
ExportedDriver KnownDriver() {
    FieldTable fields;
    const SpeakerRecord record = RecomputeFromFile(EXCHANGE_TEST_DATA "/driver.txt", fields);
    return DriverFromRecord(record);
}

// The model attribute of the project's speaker, as an XML reader gives it back.
QString ReadBackModel(const std::string& project) {
    QXmlStreamReader xml(QByteArray::fromStdString(project));
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("speaker"))
            return xml.attributes().value(QLatin1String("model")).toString();
        if (xml.name() != QLatin1String("project"))
            xml.skipCurrentElement();
    }
    return QStringLiteral("(no speaker: %1)").arg(xml.errorString());
}

} // namespace

class TestExports : public QObject {
    Q_OBJECT

private slots:
    void goldenFiles_data() {
        QTest::addColumn<Writer>("writer");
        QTest::addColumn<QString>("golden");
        QTest::newRow("QSpeakers") << Writer(QSpeakersProject) << "driver.qsp";
        QTest::newRow("WinISD") << Writer(WinIsdDriver) << "driver.wdr";
    }
    void goldenFiles() {
        QFETCH(Writer, writer);
        QFETCH(QString, golden);
        QCOMPARE(QByteArray::fromStdString(writer(KnownDriver())), Golden(golden));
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

    // What each format keeps of a model name, and what it refuses.
    void modelNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("qspeakersKeeps");
        QTest::addColumn<bool>("winIsdKeeps");
        QTest::newRow("plain") << "SB Acoustics 12" << true << true;
        QTest::newRow("empty") << "" << true << true;
        QTest::newRow("quotes") << "6.5\" \"pro\"" << true << true;
        QTest::newRow("apostrophe") << "Bob's" << true << true;
        QTest::newRow("ampersand, angle brackets") << "A&B <C> &amp;" << true << true;
        QTest::newRow("equals, semicolon, brackets") << "x=y;[Driver]" << true << true;
        QTest::newRow("Cyrillic") << "Вуфер 25ГДН" << true << false;
        QTest::newRow("accented Latin") << "Mönch é" << true << false;
        QTest::newRow("line feed") << "A\nB" << false << false;
        QTest::newRow("carriage return") << "A\rB" << false << false;
        QTest::newRow("tab") << "A\tB" << false << false;
        QTest::newRow("DEL") << "A\x7f" << true << false;
    }
    void modelNames() {
        QFETCH(QString, name);
        QFETCH(bool, qspeakersKeeps);
        QFETCH(bool, winIsdKeeps);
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
            QVERIFY(winIsdKeeps);
            const std::string line = "\r\nModel=" + name.toStdString() + "\r\nFs=";
            QVERIFY(file.find(line) != std::string::npos);
        } catch (const ExportRefused& refused) {
            QVERIFY(!winIsdKeeps);
            QVERIFY(refused.reason() == ExportRefused::Reason::NameNotAllowed);
        }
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
            DriverFromRecord(record);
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
        for (std::string_view name : vufelor::field::ElectricalResults)
            fields.setText(name, electrical.toStdString());
        for (std::string_view name : vufelor::field::MechanicalResults)
            fields.setText(name, "2");
        // One result field of the mechanical step is enough to make it missing.
        fields.setText(vufelor::field::MechanicalResults.back(), mechanical.toStdString());
        QCOMPARE(int(vufelor::analysis::StepStillToRun(fields)), step);
    }
};

QTEST_GUILESS_MAIN(TestExports)
#include "tst_exports.moc"
