// vufelor-cli measure through a real audio path: PortAudio, ALSA's PulseAudio plugin and a
// private PulseAudio server whose null sink's monitor is the default source, so what is played
// comes back on both inputs.
#include "cli_run.h"
#include "sound_server.h"

#include "sweep/curve_reader.h"

#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cmath>

using namespace vufelor;

namespace {

// vufelor-cli measure's arguments for playing and recording through the private sound server.
QStringList ThroughTheServer(const QStringList& arguments) {
    return QStringList{"measure", "--device", "pulse"} + arguments;
}

} // namespace

class TestSoundCardPath : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void throughIsUnity();
    void deviceThatDisappearsWritesNothing();

private:
    QTemporaryDir folder_;
};

void TestSoundCardPath::initTestCase() {
    if (const QString reason = sound_server::Unavailable(); !reason.isEmpty()) {
        QSKIP(qPrintable("no sound server: " + reason));
    }
    QVERIFY(folder_.isValid());
}

// Both inputs carry the same played signal: after the sound server's resampling and mixing the
// ratio is still 1 within 0.1 dB and 1° from 20 Hz to 20 kHz.
void TestSoundCardPath::throughIsUnity() {
    const QString zma = folder_.filePath("through.zma");
    const CliRun run = RunCli(ThroughTheServer({"--calibrate", "through", "--calibration",
                                                folder_.filePath("session.cal"), "-o", zma}),
                              sound_server::Environment());
    QVERIFY2(run.status == 0, run.err.constData());
    QFile file(zma);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const sweep::Curve ratio = sweep::ReadCurve(file.readAll().toStdString());
    double worstDb = 0, worstDegrees = 0;
    int checked = 0;
    for (const sweep::CurvePoint& p : ratio.points) {
        if (p.frequency < 20 || p.frequency > 20000) {
            continue;
        }
        ++checked;
        worstDb = std::max(worstDb, std::abs(20 * std::log10(p.magnitude)));
        worstDegrees = std::max(worstDegrees, std::abs(p.phase));
    }
    qInfo("through, %d points 20 Hz - 20 kHz: |H| within %.2e dB, phase within %.2e deg", checked,
          worstDb, worstDegrees);
    QVERIFY(checked > 400);
    QVERIFY(worstDb < 0.1);
    QVERIFY(worstDegrees < 1.0);
}

// The sink unloaded while the sweep plays: the measurement ends with a message, and no file.
void TestSoundCardPath::deviceThatDisappearsWritesNothing() {
    const QString zma = folder_.filePath("lost.zma");
    StartedCli cli(ThroughTheServer({"--calibrate", "through", "--seconds", "10", "--calibration",
                                     folder_.filePath("lost.cal"), "-o", zma}),
                   sound_server::Environment());
    QVERIFY(cli.waitForStarted());
    QThread::msleep(1500);
    QVERIFY(sound_server::Pactl({"unload-module", "module-null-sink"}));
    const CliRun run = cli.finish();
    // The other tests of this server need the sink back.
    QVERIFY(sound_server::Pactl({"load-module", "module-null-sink", "sink_name=loop", "rate=48000",
                                 "channels=2", "format=float32le"}));
    QVERIFY(sound_server::Pactl({"set-default-source", "loop.monitor"}));
    QVERIFY(sound_server::Pactl({"set-default-sink", "loop"}));
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains("stopped in the middle of the measurement"), run.err.constData());
    QVERIFY(!QFile::exists(zma));
    QVERIFY(!QFile::exists(folder_.filePath("lost.cal")));
}

QTEST_GUILESS_MAIN(TestSoundCardPath)
#include "tst_sound_card_path.moc"
