// "Сохранить" with the report's file type: the parameter file stays the first type and the
// default, the report is written only over whole results, and the window does not change.
#include "box_closer.h"
#include "measured_driver.h"
#include "qt_file_dialog.h"

#include "calc/field_names.h"
#include "calc/field_numbers.h"
#include "ui/form1.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

namespace field = vufelor::calc::field;

namespace {

const QString ParameterType = QStringLiteral("Файл параметров (*)");
const QString ReportType = QStringLiteral("Отчёт (*.pdf)");

// What the save dialog offered when it came up.
struct SeenDialog {
    QStringList types;
    QString selectedType;
};

// Clicks "Сохранить" and answers its dialog: the file type and the name, or cancel when the
// name is empty. Message boxes that follow are noted and closed by the box closer.
SeenDialog Save(TForm1& form, const QString& type, const QString& path) {
    SeenDialog seen;
    bool answered = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* name = dialog ? dialog->findChild<QLineEdit*>("fileNameEdit") : nullptr;
        if (answered || name == nullptr) {
            return;
        }
        answered = true;
        seen.types = dialog->nameFilters();
        seen.selectedType = dialog->selectedNameFilter();
        if (path.isEmpty()) {
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
            return;
        }
        dialog->selectNameFilter(type);
        name->setText(path);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    poll.start();
    QTest::mouseClick(form.controls().Button7, Qt::LeftButton);
    return seen;
}

const MeasuredDriver Driver = {
    QStringLiteral("Динамик 10ГД-34"),
    {{field::Re, "6,2"}, {field::Rmax, "48"}, {field::Diameter, "0,13"}, {field::Z1k, "7,5"}},
    {{field::Fs, "42"},
     {field::F1, "30,6"},
     {field::F2, "57,7"},
     {field::AddedMass, "10"},
     {field::FsLoaded, "33"}}};

// The window reads the system's separator when it is made; these readings use a comma.
void Electrical(TForm1& form) {
    form.setSeparator(U',');
    TypeElectrical(form, Driver);
    QTest::mouseClick(form.controls().Button1, Qt::LeftButton);
}

void Mechanical(TForm1& form) {
    form.setSeparator(U',');
    TypeMechanical(form, Driver);
    QTest::mouseClick(form.controls().Button2, Qt::LeftButton);
}

// Every text of the window, so that a save can be seen to change none.
QStringList AllTexts(const TForm1& form) {
    QStringList texts;
    for (const auto* edit : form.findChildren<QLineEdit*>()) {
        texts << edit->objectName() + u'=' + edit->text();
    }
    for (const auto* label : form.findChildren<QLabel*>()) {
        texts << label->objectName() + u'=' + label->text();
    }
    return texts;
}

} // namespace

class TestWindowReport : public QObject {
    Q_OBJECT

private slots:
    void parameterFileStaysTheDefault();
    void writesTheReport();
    void needsBothSteps_data();
    void needsBothSteps();

private:
    QTemporaryDir dir_;
};

void TestWindowReport::parameterFileStaysTheDefault() {
    TForm1 form;
    form.show();
    const SeenDialog seen = Save(form, QString(), QString());
    QCOMPARE(seen.types,
             (QStringList{ParameterType, ReportType, QStringLiteral("QSpeakers (*.qsp)"),
                          QStringLiteral("WinISD (*.wdr)"), QStringLiteral("JSON (*.json)"),
                          QStringLiteral("CSV (*.csv)")}));
    QCOMPARE(seen.selectedType, ParameterType);
}

void TestWindowReport::writesTheReport() {
    TForm1 form;
    form.show();
    Electrical(form);
    Mechanical(form);
    const QStringList before = AllTexts(form);
    const vufelor::calc::SpeakerRecord record = form.record();
    BoxCloser boxes;

    Save(form, ReportType, dir_.filePath("report")); // no suffix: ".pdf" is added

    QVERIFY2(boxes.seen.isEmpty(), qPrintable(boxes.seen.value(0).text));
    QFile pdf(dir_.filePath("report.pdf"));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
    QVERIFY(!QFile::exists(dir_.filePath("report")));
    QCOMPARE(AllTexts(form), before);
    QCOMPARE(form.record().F1, record.F1); // a report records nothing, unlike a parameter save
    QCOMPARE(form.record().Vas, record.Vas);
}

void TestWindowReport::needsBothSteps_data() {
    QTest::addColumn<bool>("electrical");
    QTest::addColumn<bool>("failedMechanical");
    QTest::addColumn<QString>("says");
    QTest::newRow("no step yet") << false << false << "верхней кнопкой «Ok»";
    QTest::newRow("only the electrical step") << true << false << "нижней кнопкой «Ok»";
    QTest::newRow("mechanical step shows ERROR!") << true << true << "нижней кнопкой «Ok»";
}

void TestWindowReport::needsBothSteps() {
    QFETCH(bool, electrical);
    QFETCH(bool, failedMechanical);
    QFETCH(QString, says);
    TForm1 form;
    form.show();
    if (electrical) {
        Electrical(form);
    }
    if (failedMechanical) {
        Mechanical(form);
        form.setText(field::FsLoaded, "");
        QTest::mouseClick(form.controls().Button2, Qt::LeftButton);
    }
    BoxCloser boxes;
    const QString path = dir_.filePath(QString::fromLatin1(QTest::currentDataTag()) + ".pdf");

    Save(form, ReportType, path);

    QTRY_COMPARE(boxes.seen.size(), 1);
    QVERIFY2(boxes.seen[0].text.startsWith(QStringLiteral("Отчёт не сохранён: сначала")),
             qPrintable(boxes.seen[0].text));
    QVERIFY2(boxes.seen[0].text.contains(says), qPrintable(boxes.seen[0].text));
    QCOMPARE(boxes.seen[0].icon, QMessageBox::Critical);
    QVERIFY(!QFile::exists(path));
}

QTEST_MAIN(TestWindowReport)
#include "tst_window_report.moc"
