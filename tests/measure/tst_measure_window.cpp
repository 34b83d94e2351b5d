// The measurement window driven as a user drives it, through the private sound server: pick
// the device, calibrate, check with a resistor, measure, save; the saved curve reads back.
// Input R is turned down to half after the through calibration, which makes the "driver"
// behave as a resistor equal to Rref (Z = Rref·H/(1−H) with H = ½).
#include "sound_server.h"

#include "measure_window/curve_view.h"
#include "measure_window/measure_window.h"
#include "sweep/curve_reader.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace vufelor;

class TestMeasureWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void calibrateMeasureSave();
    void cleanupTestCase();

private:
    template <typename T> T* Child(QWidget& window, const char* name) {
        T* child = window.findChild<T*>(name);
        if (!child)
            qFatal("no %s", name);
        return child;
    }
    QTemporaryDir folder_;
};

void TestMeasureWindow::initTestCase() {
    if (const QString reason = sound_server::Unavailable(); !reason.isEmpty())
        QSKIP(qPrintable("no sound server: " + reason));
    // The window's audio library finds the server as any client would.
    const QProcessEnvironment environment = sound_server::Environment();
    for (const QString& name : environment.keys())
        qputenv(name.toUtf8(), environment.value(name).toUtf8());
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

    QTest::mouseClick(Child<QPushButton>(window, "measure"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!window.busy(), 60000);
    QVERIFY(sound_server::Pactl({"set-source-volume", "loop.monitor", "1.0", "1.0"}));
    QVERIFY2(status->text().startsWith("Измерено"), qPrintable(status->text()));
    // A flat curve has no resonance: no model is drawn over it.
    QVERIFY2(status->text().contains("резонанса нет"), qPrintable(status->text()));
    const sweep::Curve& shown = Child<measure_window::CurveView>(window, "curve")->curve();
    QVERIFY(shown.points.size() > 400);
    for (const sweep::CurvePoint& p : shown.points) {
        QVERIFY2(std::abs(p.magnitude / 47 - 1) < 0.005, qPrintable(QString::number(p.magnitude)));
        QVERIFY(std::abs(p.phase) < 0.5);
    }

    const QString saved = folder_.filePath("resistor");
    window.askSaveName = [&] { return saved; };
    QTest::mouseClick(Child<QPushButton>(window, "save"), Qt::LeftButton);
    QFile file(saved + ".zma");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const sweep::Curve read = sweep::ReadCurve(file.readAll().toStdString());
    QCOMPARE(read.points.size(), shown.points.size());
    for (std::size_t i = 0; i < read.points.size(); ++i) {
        QCOMPARE(read.points[i].frequency, shown.points[i].frequency);
        QCOMPARE(read.points[i].magnitude, shown.points[i].magnitude);
    }
    window.close();
}

void TestMeasureWindow::cleanupTestCase() {
    sound_server::Pactl({"set-source-volume", "loop.monitor", "1.0", "1.0"});
}

QTEST_MAIN(TestMeasureWindow)
#include "tst_measure_window.moc"
