// The measurement window driven as a user drives it, through the private sound server: pick
// the device, calibrate, check with a resistor, measure (the curve growing while it runs), save;
// the saved curve reads back, and "Открыть в главном окне" hands it to the main program, whose
// window (here in the test's own process, as the program's main() calls it) opens it.
// Input R is turned down to half after the through calibration, which makes the "driver"
// behave as a resistor equal to Rref (Z = Rref·H/(1−H) with H = ½).
#include "box_closer.h"
#include "sound_server.h"

#include "calc/field_names.h"
#include "files/qt_path.h"
#include "measure_window/curve_view.h"
#include "measure_window/measure_window.h"
#include "sweep/curve_reader.h"
#include "ui/form1.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace vufelor;
namespace field = vufelor::calc::field;

class TestMeasureWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void calibrateMeasureSave();
    void cleanupTestCase();

private:
    template <typename T> T* Child(QWidget& window, const char* name) {
        T* child = window.findChild<T*>(name);
        if (!child) {
            qFatal("no %s", name);
        }
        return child;
    }
    QTemporaryDir folder_;
};

void TestMeasureWindow::initTestCase() {
    if (const QString reason = sound_server::Unavailable(); !reason.isEmpty()) {
        QSKIP(qPrintable("no sound server: " + reason));
    }
    // The window's audio library finds the server as any client would.
    const QProcessEnvironment environment = sound_server::Environment();
    for (const QString& name : environment.keys()) {
        qputenv(name.toUtf8(), environment.value(name).toUtf8());
    }
    // The main program is not beside the test program: it is found on the PATH.
    qputenv("PATH", QFileInfo(VUFELOR_PROGRAM).absolutePath().toUtf8() +
                        QDir::listSeparator().toLatin1() + qgetenv("PATH"));
}

void TestMeasureWindow::calibrateMeasureSave() {
    measure_window::MeasureWindow window;
    window.calibrationPath = folder_.filePath("session.cal").toStdString();
    window.show();
    auto* device = Child<QComboBox>(window, "device");
    const int pulse = device->findText("pulse");
    QVERIFY2(pulse >= 0, "the sound server's device is not offered");
    device->setCurrentIndex(pulse);
    auto* status = Child<QLabel>(window, "status");
    auto* calibration = Child<QLabel>(window, "calibrationState");

    // Without the through calibration nothing is measured.
    QTest::mouseClick(Child<QPushButton>(window, "measure"), Qt::LeftButton);
    QVERIFY(!window.busy());
    QVERIFY2(status->text().contains("Нет калибровки"), qPrintable(status->text()));

    QTest::mouseClick(Child<QPushButton>(window, "through"), Qt::LeftButton);
    QVERIFY(window.busy());
    QTRY_VERIFY_WITH_TIMEOUT(!window.busy(), 60000);
    QVERIFY2(calibration->text().contains("Проход: выполнен"), qPrintable(status->text()));
    QCOMPARE(Child<QProgressBar>(window, "progress")->value(), 100);
    QVERIFY(QFile::exists(folder_.filePath("session.cal")));

    QVERIFY(sound_server::Pactl({"set-source-volume", "loop.monitor", "1.0", "0.5"}));
    Child<QLineEdit>(window, "rref")->setText("47");
    Child<QLineEdit>(window, "resistor")->setText("47");
    QTest::mouseClick(Child<QPushButton>(window, "resistorCheck"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!window.busy(), 60000);
    QVERIFY2(calibration->text().contains("Проверка резистором: |Z| "), qPrintable(status->text()));

    // While it runs, the curve grows from the low end of the band.
    auto* view = Child<measure_window::CurveView>(window, "curve");
    QTest::mouseClick(Child<QPushButton>(window, "measure"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!view->curve().points.empty() || !window.busy(), 60000);
    QVERIFY2(window.busy(), "no curve was shown while measuring");
    const sweep::Curve partial = view->curve();
    QVERIFY2(status->text().startsWith("Идёт измерение… кривая до"), qPrintable(status->text()));
    QVERIFY(!Child<QPushButton>(window, "save")->isEnabled());
    for (const sweep::CurvePoint& p : partial.points) {
        QVERIFY2(std::abs(p.magnitude / 47 - 1) < 0.01, qPrintable(QString::number(p.magnitude)));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!window.busy(), 60000);
    QVERIFY(sound_server::Pactl({"set-source-volume", "loop.monitor", "1.0", "1.0"}));
    QVERIFY2(status->text().startsWith("Измерено"), qPrintable(status->text()));
    // A flat curve has no resonance: no model is drawn over it.
    QVERIFY2(status->text().contains("резонанса нет"), qPrintable(status->text()));
    const sweep::Curve& shown = view->curve();
    QVERIFY(shown.points.size() > 400);
    QVERIFY(shown.points.size() > partial.points.size());
    for (const sweep::CurvePoint& p : shown.points) {
        QVERIFY2(std::abs(p.magnitude / 47 - 1) < 0.005, qPrintable(QString::number(p.magnitude)));
        QVERIFY(std::abs(p.phase) < 0.5);
    }

    const QString saved = folder_.filePath("resistor");
    auto* openInMain = Child<QPushButton>(window, "openInMain");
    QVERIFY(!openInMain->isEnabled()); // nothing saved yet
    window.askSaveName = [&] { return saved; };
    QTest::mouseClick(Child<QPushButton>(window, "save"), Qt::LeftButton);
    QVERIFY(openInMain->isEnabled());
    QFile file(saved + ".zma");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const sweep::Curve read = sweep::ReadCurve(file.readAll().toStdString());
    QCOMPARE(read.points.size(), shown.points.size());
    for (std::size_t i = 0; i < read.points.size(); ++i) {
        QCOMPARE(read.points[i].frequency, shown.points[i].frequency);
        QCOMPARE(read.points[i].magnitude, shown.points[i].magnitude);
    }

    // The main program, started with the saved file as its only argument.
    QString program;
    QStringList arguments;
    window.startProgram = [&](const QString& started, const QStringList& with) {
        program = started;
        arguments = with;
        return true;
    };
    QTest::mouseClick(openInMain, Qt::LeftButton);
    QCOMPARE(QFileInfo(program).canonicalFilePath(),
             QFileInfo(VUFELOR_PROGRAM).canonicalFilePath());
    QCOMPARE(arguments, QStringList{QFileInfo(file).absoluteFilePath()});
    window.close();

    // The main window opens it as a free-air curve. Fresh, it asks for Re first; with Re typed
    // it reads the curve: a resistor's has no resonance, and the window says so.
    const std::string opened = vufelor::files::PathFromQt(arguments.front());
    const QString noRe = QStringLiteral("Сначала введите Re, сопротивление, измеренное омметром: "
                                        "по нему находятся резонанс, F1 и F2.");
    const QString noResonance = QStringLiteral("Ниже резонанса кривая не опускается до R12: F1 "
                                               "вне измеренного диапазона.");
    for (const char* re : {"", "6.1"}) {
        TForm1 main;
        main.setSeparator(U'.');
        main.setText(field::Re, re);
        main.show();
        BoxCloser closer;
        main.openFileNamedAtStart(opened);
        QCOMPARE(closer.texts(), QStringList{*re ? noResonance : noRe});
        QCOMPARE(main.text(field::Fs), std::string());
        QVERIFY(main.isVisible());
    }
}

void TestMeasureWindow::cleanupTestCase() {
    sound_server::Pactl({"set-source-volume", "loop.monitor", "1.0", "1.0"});
}

QTEST_MAIN(TestMeasureWindow)
#include "tst_measure_window.moc"
