// "Сохранить" with a driver-file type chosen in its dialog: the chosen type decides what is
// written and adds its extension, and an export that cannot be whole says why and writes nothing.
#include "analysis/air.h"
#include "calc/field_names.h"
#include "calc/field_numbers.h"
#include "exchange/exported_driver.h"
#include "exchange/qspeakers_project.h"
#include "exchange/winisd_driver.h"
#include "ui/form1.h"

#include "box_closer.h"
#include "measured_driver.h"
#include "qt_file_dialog.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <string>

namespace {

using Writer = std::function<std::string(const vufelor::calc::SpeakerRecord&)>;

// What each driver file holds of a record: QSpeakers in the program's air, WinISD in its own.
std::string QSpeakersOf(const vufelor::calc::SpeakerRecord& record) {
    return vufelor::exchange::QSpeakersProject(
        vufelor::exchange::DriverFromRecord(record, vufelor::analysis::ProgramAir));
}
std::string WinIsdOf(const vufelor::calc::SpeakerRecord& record) {
    return vufelor::exchange::WinIsdDriver(
        vufelor::exchange::DriverFromRecord(record, vufelor::analysis::WinIsdAir));
}

// The number after "key=" in a WinISD file.
double WinIsdValue(const QByteArray& file, const QByteArray& key) {
    for (const QByteArray& line : file.split('\n')) {
        if (line.startsWith(key + '=')) {
            return line.mid(key.size() + 1).trimmed().toDouble();
        }
    }
    return qQNaN();
}

// The save dialog's file types, as it lists them.
const QString QSpeakersType = QStringLiteral("QSpeakers (*.qsp)");
const QString WinIsdType = QStringLiteral("WinISD (*.wdr)");
const QString JsonType = QStringLiteral("JSON (*.json)");
const QString CsvType = QStringLiteral("CSV (*.csv)");

// Answers the save dialog as the user does: picks the type in its list with the arrow keys,
// types the name and accepts. The type is found by its text, so that a type added to the list
// moves no test to another one.
class SaveDialogAnswer : public QObject {
public:
    SaveDialogAnswer(QString type, QString path) : type_(std::move(type)), path_(std::move(path)) {
        connect(&poll_, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || answered_) {
                return;
            }
            auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            if (types == nullptr || name == nullptr) {
                return;
            }
            answered_ = true;
            const int wanted = types->findText(type_);
            types->setFocus();
            for (int step = 0;
                 wanted >= 0 && step < types->count() && types->currentIndex() != wanted; ++step) {
                QTest::keyClick(types, types->currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up);
            }
            if (wanted < 0 || types->currentIndex() != wanted) {
                // Cancelled, or the test would wait for the dialog forever.
                QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
                QFAIL(qPrintable("the save dialog's file type was not chosen: " + type_));
            }
            name->setFocus();
            name->setText(path_);
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        poll_.start(10);
    }

private:
    QString type_;
    QString path_;
    bool answered_ = false;
    QTimer poll_;
};

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Every reading of one driver typed under the model name, and neither "Ok" pressed yet.
void TypeInputs(TForm1& form, const QString& model) {
    namespace field = vufelor::calc::field;
    TypeDriver(
        form,
        {model,
         {{field::Re, "6.2"}, {field::Rmax, "42"}, {field::Diameter, "0.13"}, {field::Z1k, "9.1"}},
         {{field::Fs, "48"},
          {field::F1, "38"},
          {field::F2, "61"},
          {field::AddedMass, "10"},
          {field::FsLoaded, "36"}}});
}

void Click(QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

// The window shown, the known inputs typed under that model name, and both "Ok" pressed.
void BothStepsRun(TForm1& form, const QString& model) {
    form.show();
    TypeInputs(form, model);
    Click(form.controls().Button1);
    Click(form.controls().Button2);
}

} // namespace

class TestWindowExports : public QObject {
    Q_OBJECT

private slots:
    void chosenTypeDecidesWhatIsWritten_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<Writer>("writer");
        QTest::newRow("QSpeakers adds .qsp") << QSpeakersType << "a"
                                             << "a.qsp" << Writer(QSpeakersOf);
        QTest::newRow("WinISD adds .wdr") << WinIsdType << "b"
                                          << "b.wdr" << Writer(WinIsdOf);
        QTest::newRow("a name's own extension stays") << WinIsdType << "c.txt"
                                                      << "c.txt" << Writer(WinIsdOf);
    }
    void chosenTypeDecidesWhatIsWritten() {
        QFETCH(QString, type);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(Writer, writer);
        TForm1 form;
        form.show();
        TypeInputs(form, "SB 5\" & <co>");
        Click(form.controls().Button1);
        Click(form.controls().Button2);
        const vufelor::calc::SpeakerRecord before = form.record();

        SaveDialogAnswer answer(type, dir_.filePath(typed));
        BoxCloser boxes;
        Click(form.controls().Button7);
        QCOMPARE(boxes.texts(), QStringList());

        vufelor::calc::SpeakerRecord expected = before;
        expected.ModelName = "SB 5\" & <co>";
        QCOMPARE(Contents(dir_.filePath(written)), QByteArray::fromStdString(writer(expected)));
        QCOMPARE(form.record().ModelName, before.ModelName); // an export records nothing
    }

    // Without both steps, or with a name the format cannot keep, the error box says why.
    void refusedExportWritesNothing_data() {
        QTest::addColumn<int>("stepsRun");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("says");
        QTest::newRow("no step") << 0 << "A" << QSpeakersType << "верхнюю кнопку «Ok»";
        QTest::newRow("electrical only") << 1 << "A" << WinIsdType << "нижнюю кнопку «Ok»";
        QTest::newRow("no Latin letter for WinISD") << 2 << "漢字" << WinIsdType << "латиницей";
        QTest::newRow("tab for QSpeakers") << 2 << "A\tB" << QSpeakersType << "табуляцию";
    }
    void refusedExportWritesNothing() {
        QFETCH(int, stepsRun);
        QFETCH(QString, model);
        QFETCH(QString, type);
        QFETCH(QString, says);
        TForm1 form;
        form.show();
        TypeInputs(form, model);
        if (stepsRun >= 1) {
            Click(form.controls().Button1);
        }
        if (stepsRun >= 2) {
            Click(form.controls().Button2);
        }

        const QString path =
            dir_.filePath(QStringLiteral("refused%1").arg(QTest::currentDataTag()));
        SaveDialogAnswer answer(type, path);
        BoxCloser boxes;
        Click(form.controls().Button7);
        QTRY_COMPARE(boxes.texts().size(), 1);
        QVERIFY2(boxes.texts().first().contains(says), qPrintable(boxes.texts().first()));
        QVERIFY(QDir(dir_.path()).entryList({"refused*"}, QDir::Files).isEmpty());
    }

    // A Cyrillic name goes into a WinISD file in Latin letters, and a box says how it was spelled.
    void cyrillicNameForWinIsdIsTransliterated() {
        TForm1 form;
        BothStepsRun(form, "35ГДН-1-4");
        SaveDialogAnswer answer(WinIsdType, dir_.filePath("soviet"));
        BoxCloser boxes;
        Click(form.controls().Button7);
        QTRY_COMPARE(boxes.texts().size(), 1);
        QVERIFY2(boxes.texts().first().contains("35GDN-1-4") &&
                     boxes.texts().first().contains("ГОСТ 7.79-2000"),
                 qPrintable(boxes.texts().first()));
        QVERIFY(Contents(dir_.filePath("soviet.wdr")).contains("\r\nModel=35GDN-1-4\r\n"));
    }

    // F1 edited after the lower "Ok": every export holds the results as the step left them, and
    // the report's readings are the F1 and F2 that the step took.
    void editedF1AfterTheStepChangesNoExport() {
        TForm1 form;
        BothStepsRun(form, "seam");
        const double qms = form.record().Qms;
        form.setText(vufelor::calc::field::F1, "30");

        BoxCloser boxes;
        {
            SaveDialogAnswer answer(WinIsdType, dir_.filePath("seam"));
            Click(form.controls().Button7);
        }
        {
            SaveDialogAnswer answer(JsonType, dir_.filePath("seam"));
            Click(form.controls().Button7);
        }
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(WinIsdValue(Contents(dir_.filePath("seam.wdr")), "Qms"), qms);
        const QJsonObject driver = QJsonDocument::fromJson(Contents(dir_.filePath("seam.json")))
                                       .object()["drivers"]
                                       .toArray()
                                       .first()
                                       .toObject();
        QCOMPARE(driver["results"]["Qms"]["value"].toDouble(), qms);
        QCOMPARE(driver["readings"]["F1"]["value"].toDouble(), 38.0);
    }

    // With a decimal comma, the window's CSV is the one a spreadsheet of that locale opens: a
    // byte-order mark, semicolons between fields and commas in numbers.
    void csvFollowsTheDecimalComma() {
        TForm1 form;
        form.setSeparator(U',');
        form.show();
        TypeInputs(form, "a"); // its points typed as the window's commas
        Click(form.controls().Button1);
        Click(form.controls().Button2);
        SaveDialogAnswer answer(CsvType, dir_.filePath("comma"));
        BoxCloser boxes;
        Click(form.controls().Button7);
        QCOMPARE(boxes.texts(), QStringList());
        const QList<QByteArray> lines = Contents(dir_.filePath("comma.csv")).split('\n');
        QCOMPARE(lines.size(), 3); // header, one driver, nothing after the last line end
        QVERIFY(lines[0].startsWith("\xEF\xBB\xBF"
                                    "file;model;Re (ohm);u(Re) (ohm);"));
        const QList<QByteArray> cells = lines[1].split(';');
        QVERIFY2(cells.size() > 4 && cells[1] == "a" && cells[2] == "6,2", lines[1].constData());
    }

private:
    QTemporaryDir dir_;
};

QTEST_MAIN(TestWindowExports)
#include "tst_window_exports.moc"
