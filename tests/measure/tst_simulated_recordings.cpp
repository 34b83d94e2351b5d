// Recordings of the measuring circuit made by ngspice, not by the program's own model: the
// program's sweep drives a transient of output amplifier → Rref → driver (coil resistance and
// inductance, motional branch), and what a sound card adds is laid on top (a gain mismatch
// between the inputs, latency, quantisation, noise). vufelor-cli measure must give back the
// circuit's impedance from its AC analysis, and the fit the driver; and refuse, writing
// nothing, where the recording is unusable.
#include "cli_run.h"
#include "measure/fft.h"
#include "measure/measurement.h"
#include "measure/stimulus.h"
#include "measure/swept_so_far.h"
#include "measure/wav_file.h"
#include "sweep/curve_reader.h"
#include "sweep/model_fit.h"
#include "sweep/readings.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <string>

using namespace vufelor;

namespace {

// A mid-woofer near Seas' CA18RNX.
constexpr double Re = 6.1, Fs = 37.0, Qms = 2.59, Qes = 0.44, Le = 0.48e-3;
constexpr double Rref = 47.0;
constexpr double SampleRate = 48000;
// Ten octaves at 48 points per octave: the curve's grid is ngspice's '.ac oct 48' grid.
constexpr double From = 20, To = 20480;
// The stimulus is handed to ngspice at four times the rate, interpolated without adding
// anything above the band (as a sound card's oversampling output does), and passes a
// three-pole 40 kHz low-pass before the amplifier, so that ngspice's straight lines between
// points add nothing that would fold back into the band. Both inputs see the same signal,
// so none of this reaches the ratio.
constexpr int Oversampling = 4;
constexpr double MismatchDb = 0.5;    // input R reads this much high
constexpr std::size_t Latency = 1037; // samples, odd

measure::StimulusSettings Settings() {
    measure::StimulusSettings s;
    s.sampleRate = SampleRate;
    s.from = From;
    s.to = To;
    s.sweepSeconds = 1.0; // ngspice's transient is what the test waits for
    s.levelDbfs = -12;
    return s;
}

std::string Number(double value) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

struct Driver {
    double re, fs, qms, qes, le;
};
constexpr Driver Woofer{Re, Fs, Qms, Qes, Le};

std::string Netlist(const Driver& d) {
    const double res = d.re * d.qms / d.qes, omega = 2 * std::numbers::pi * d.fs;
    return "Re r 2 " + Number(d.re) + "\nLe 2 3 " + Number(d.le) + "\nRes 3 0 " + Number(res) +
           "\nLces 3 0 " + Number(res / (omega * d.qms)) + "\nCmes 3 0 " +
           Number(d.qms / (omega * res)) + "\n";
}

QByteArray RunNgspice(const QString& folder, const std::string& netlist, const QString& output) {
    QFile file(folder + "/circuit.cir");
    if (!file.open(QIODevice::WriteOnly)) {
        return {};
    }
    file.write(netlist.c_str());
    file.close();
    QFile::remove(folder + "/" + output);
    QProcess ngspice;
    ngspice.setWorkingDirectory(folder);
    ngspice.start(NGSPICE, {"-b", "circuit.cir"});
    if (!ngspice.waitForFinished(120000)) {
        qWarning() << "ngspice:" << ngspice.errorString();
    }
    // Its exit status is 1 after a .control block even when all went well.
    QFile out(folder + "/" + output);
    return out.open(QIODevice::ReadOnly) ? out.readAll() : QByteArray();
}

std::vector<std::vector<double>> Columns(const QByteArray& text) {
    std::vector<std::vector<double>> rows;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2) {
            continue;
        }
        std::vector<double> row;
        for (const QByteArray& field : fields) {
            double value = 0;
            std::from_chars(field.data(), field.data() + field.size(), value);
            row.push_back(value);
        }
        rows.push_back(row);
    }
    return rows;
}

CliRun RunMeasure(const QStringList& arguments) {
    return RunCli(QStringList{"measure"} + arguments);
}

QStringList Band() {
    return {"--from", QString::number(From), "--to", QString::number(To), "--seconds", "1"};
}

} // namespace

class TestSimulatedRecordings : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void measuresTheCircuit_data();
    void measuresTheCircuit();
    void refusesAndWritesNothing_data();
    void refusesAndWritesNothing();
    void previewAgreesWithTheWholeRecording();
    void resonanceKeepsItsHeight_data();
    void resonanceKeepsItsHeight();

private:
    bool Transient(const Driver& driver, std::vector<float>& left, std::vector<float>& right);
    // The recording as a sound card would deliver it.
    measure::Recording Simulated(const QString& name, const std::vector<float>& left,
                                 const std::vector<float>& right, double noiseDbfs,
                                 std::size_t latency = Latency, double gain = 1.0);
    // The same through a WAV file of that many bits.
    QString Recorded(const QString& name, std::vector<float> left, std::vector<float> right,
                     int bits, double noiseDbfs, std::size_t latency = Latency, double gain = 1.0);

    QTemporaryDir folder_;
    std::vector<float> left_, right_;       // the circuit's two nodes, sampled
    std::vector<std::complex<double>> acZ_; // the driver's impedance from the AC analysis
    std::vector<double> acFrequency_;
    QString calibration_;
};

void TestSimulatedRecordings::initTestCase() {
    QVERIFY(folder_.isValid());
    QVERIFY(Transient(Woofer, left_, right_));

    // The driver alone, fed 1 A: its node voltage is its impedance.
    const std::string ac = "* driver\nI1 0 r AC 1\n" + Netlist(Woofer) + ".ac oct 48 " +
                           Number(From) + " " + Number(To) +
                           "\n.control\nrun\nset wr_singlescale\noption numdgt=12\n"
                           "wrdata ac.txt vr(r) vi(r)\n.endc\n.end\n";
    for (const auto& row : Columns(RunNgspice(folder_.path(), ac, "ac.txt"))) {
        acFrequency_.push_back(row[0]);
        acZ_.emplace_back(row[1], row[2]);
    }
    QVERIFY2(acZ_.size() == 481, "ngspice gave no AC analysis");
    calibration_ = folder_.filePath("through.cal");
}

// The circuit's two nodes while the program's sweep drives it with this driver, sampled as a
// sound card samples them. False when ngspice gives nothing.
bool TestSimulatedRecordings::Transient(const Driver& driver, std::vector<float>& left,
                                        std::vector<float>& right) {
    const measure::Stimulus stimulus = measure::MakeStimulus(Settings());
    const std::size_t n = stimulus.samples.size(), m = n * Oversampling;

    // Band-limited interpolation: the spectrum padded with zeros.
    const std::vector<double> played(stimulus.samples.begin(), stimulus.samples.end());
    std::vector<std::complex<double>> bins = measure::RealSpectrum(played, n);
    bins.resize(m / 2 + 1);
    const std::vector<double> fine = measure::InverseRealSpectrum(bins, m);
    std::string source;
    source.reserve(m * 28);
    for (std::size_t i = 0; i < m; ++i) {
        source += Number(double(i) / (SampleRate * Oversampling)) + " " +
                  Number(fine[i] * Oversampling) + "\n";
    }
    QFile sourceFile(folder_.filePath("stimulus.txt"));
    if (!sourceFile.open(QIODevice::WriteOnly)) {
        return false;
    }
    sourceFile.write(source.data(), qint64(source.size()));
    sourceFile.close();

    // Three buffered RC low-passes at 40 kHz, the amplifier with 0.2 ohm output resistance,
    // Rref, the driver. Steps of at most 1/16 sample keep the trapezoidal rule's frequency
    // warping below 0.2 % at 20 kHz; linearize puts the result on the sound card's samples.
    const double tau = 1 / (2 * std::numbers::pi * 40000.0);
    const double step = 1 / SampleRate, duration = double(n) / SampleRate;
    const std::string transient =
        "* measuring circuit\n"
        "a1 %v([src]) stimulus\n"
        ".model stimulus filesource (file=\"stimulus.txt\" amploffset=[0] amplscale=[1] "
        "timeoffset=0 timescale=1 timerelative=false amplstep=false)\n"
        "R1 src f1 1k\nC1 f1 0 " +
        Number(tau / 1000) +
        "\nE1 b1 0 f1 0 1\n"
        "R2 b1 f2 1k\nC2 f2 0 " +
        Number(tau / 1000) +
        "\nE2 b2 0 f2 0 1\n"
        "R3 b2 f3 1k\nC3 f3 0 " +
        Number(tau / 1000) +
        "\nE3 amp 0 f3 0 1\n"
        "Rout amp l 0.2\nRref l r " +
        Number(Rref) + "\n" + Netlist(driver) + ".tran " + Number(step) + " " + Number(duration) +
        " 0 " + Number(step / 16) +
        "\n.control\nrun\nlinearize v(l) v(r)\nset wr_singlescale\noption numdgt=10\n"
        "wrdata nodes.txt v(l) v(r)\n.endc\n.end\n";
    const auto nodes = Columns(RunNgspice(folder_.path(), transient, "nodes.txt"));
    if (nodes.size() < n) {
        qWarning("ngspice gave no transient (is ngspice installed?)");
        return false;
    }
    left.clear();
    right.clear();
    for (std::size_t i = 0; i < n; ++i) {
        left.push_back(float(nodes[i][1]));
        right.push_back(float(nodes[i][2]));
    }
    return true;
}

measure::Recording TestSimulatedRecordings::Simulated(const QString& name,
                                                      const std::vector<float>& left,
                                                      const std::vector<float>& right,
                                                      double noiseDbfs, std::size_t latency,
                                                      double gain) {
    std::mt19937 random(std::hash<std::string>{}(name.toStdString()));
    std::normal_distribution<double> noise(0.0, std::pow(10.0, noiseDbfs / 20));
    const double mismatch = std::pow(10.0, MismatchDb / 20);
    measure::Recording recording;
    recording.sampleRate = SampleRate;
    for (std::size_t i = 0; i < left.size(); ++i) {
        const bool arrived = i >= latency;
        recording.left.push_back(
            float(gain * (arrived ? left[i - latency] : 0.0f) + noise(random)));
        recording.right.push_back(
            float(gain * mismatch * (arrived ? right[i - latency] : 0.0f) + noise(random)));
    }
    return recording;
}

QString TestSimulatedRecordings::Recorded(const QString& name, std::vector<float> left,
                                          std::vector<float> right, int bits, double noiseDbfs,
                                          std::size_t latency, double gain) {
    const measure::Recording recording = Simulated(name, left, right, noiseDbfs, latency, gain);
    const QString path = folder_.filePath(name + ".wav");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        const std::string bytes = measure::WavBytes(recording, bits);
        file.write(bytes.data(), qint64(bytes.size()));
    }
    return path;
}

void TestSimulatedRecordings::measuresTheCircuit_data() {
    QTest::addColumn<int>("bits");
    QTest::addColumn<double>("noiseDbfs");
    QTest::newRow("24-bit, noise -110 dBFS") << 24 << -110.0;
    QTest::newRow("16-bit, noise -90 dBFS") << 16 << -90.0;
}

// |Z| within 0.5 % and phase within 0.5° of the AC analysis from 20 Hz to 20 kHz, and the fit
// of that curve gives Fs, Qms and Qes within 0.5 %.
void TestSimulatedRecordings::measuresTheCircuit() {
    QFETCH(int, bits);
    QFETCH(double, noiseDbfs);
    const QString tag = QString::number(bits);
    // Through: both inputs on the generator side.
    const CliRun through =
        RunMeasure(Band() + QStringList{"--calibrate", "through", "--recording",
                                        Recorded("through" + tag, left_, left_, bits, noiseDbfs),
                                        "--calibration", calibration_});
    QVERIFY2(through.status == 0, through.err.constData());
    const QString zma = folder_.filePath("driver" + tag + ".zma");
    const CliRun driver =
        RunMeasure(Band() + QStringList{"--rref", QString::number(Rref), "--recording",
                                        Recorded("driver" + tag, left_, right_, bits, noiseDbfs),
                                        "--calibration", calibration_, "-o", zma});
    QVERIFY2(driver.status == 0, driver.err.constData());
    // The low-pass before the amplifier delays the sweep by a fraction of a sample more.
    const qsizetype at = driver.out.indexOf("Latency: ");
    QVERIFY(at >= 0);
    const long latency = driver.out.mid(at + 9).split(' ').front().toLong();
    QVERIFY2(latency >= long(Latency) && latency <= long(Latency) + 1, driver.out.constData());

    QFile file(zma);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const sweep::Curve curve = sweep::ReadCurve(file.readAll().toStdString());
    QCOMPARE(curve.points.size(), acZ_.size());
    double worstMagnitude = 0, worstPhase = 0, worstAt = 0, worstPhaseAt = 0;
    for (std::size_t i = 0; i < acZ_.size(); ++i) {
        const sweep::CurvePoint& p = curve.points[i];
        QVERIFY(std::abs(p.frequency / acFrequency_[i] - 1) < 1e-6);
        if (p.frequency > 20000) {
            break;
        }
        const double magnitude = std::abs(p.magnitude / std::abs(acZ_[i]) - 1);
        const double phase = std::abs(p.phase - std::arg(acZ_[i]) * 180 / std::numbers::pi);
        if (magnitude > worstMagnitude) {
            worstMagnitude = magnitude;
            worstAt = p.frequency;
        }
        if (phase > worstPhase) {
            worstPhase = phase;
            worstPhaseAt = p.frequency;
        }
    }
    const sweep::ModelFit fit = sweep::FitModel(curve, sweep::FindReadings(curve, Re), Re);
    const double fs = fit.model.Fs / Fs - 1, qms = fit.model.Qms / Qms - 1,
                 qes = sweep::ElectricalQ(fit.model) / Qes - 1;
    qInfo("%d-bit, noise %g dBFS: |Z| worst %.3f %% at %.0f Hz, phase worst %.3f deg at %.0f Hz; "
          "fit Fs %+.3f %%, Qms %+.3f %%, Qes %+.3f %%",
          bits, noiseDbfs, 100 * worstMagnitude, worstAt, worstPhase, worstPhaseAt, 100 * fs,
          100 * qms, 100 * qes);
    QVERIFY(worstMagnitude < 0.005);
    QVERIFY(worstPhase < 0.5);
    QVERIFY(std::abs(fs) < 0.005);
    QVERIFY(std::abs(qms) < 0.005);
    QVERIFY(std::abs(qes) < 0.005);
}

void TestSimulatedRecordings::refusesAndWritesNothing_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("clipping on L") << "clip" << QByteArray("clipping on input L");
    QTest::newRow("no signal on R") << "unplugged R" << QByteArray("no signal on input R");
    QTest::newRow("no signal on L") << "unplugged L" << QByteArray("no signal on input L");
    // Input R's sweep a few dB over a noisy input's noise: a level to raise, not a cable.
    QTest::newRow("low level on R")
        << "noisy" << QByteArray("the level on input R (driver side) is too low (peak ");
    QTest::newRow("latency beyond the tail") << "late" << QByteArray("does not arrive");
    QTest::newRow("no through calibration")
        << "uncalibrated" << QByteArray("no through calibration");
    QTest::newRow("inputs swapped") << "swapped" << QByteArray("input R is not below input L");
}

void TestSimulatedRecordings::refusesAndWritesNothing() {
    QFETCH(QString, fault);
    QFETCH(QByteArray, message);
    // A calibration of this session, so that only the fault is at fault.
    const QString calibration = folder_.filePath("refusal.cal");
    QVERIFY(RunMeasure(Band() + QStringList{"--calibrate", "through", "--recording",
                                            Recorded("refusal-through", left_, left_, 24, -110),
                                            "--calibration", calibration})
                .status == 0);
    const std::vector<float> silence(left_.size(), 0.0f);
    QString recording;
    QString session = calibration;
    if (fault == "clip") { // 18 dB too loud: L's peaks pass full scale
        recording = Recorded(fault, left_, right_, 24, -110, Latency, 8.0);
    } else if (fault == "unplugged R") {
        recording = Recorded(fault, left_, silence, 24, -90);
    } else if (fault == "unplugged L") {
        recording = Recorded(fault, silence, right_, 24, -90);
    } else if (fault == "noisy") {
        recording = Recorded(fault, left_, right_, 24, -40);
    } else if (fault == "late") { // the sweep ends after the recording does
        recording = Recorded(fault, left_, right_, 24, -110, std::size_t(0.45 * SampleRate));
    } else if (fault == "swapped") {
        recording = Recorded(fault, right_, left_, 24, -110);
    } else {
        recording = Recorded(fault, left_, right_, 24, -110);
        session = folder_.filePath("never-calibrated.cal");
    }
    const QString zma = folder_.filePath(fault + ".zma");
    const CliRun run =
        RunMeasure(Band() + QStringList{"--rref", QString::number(Rref), "--recording", recording,
                                        "--calibration", session, "-o", zma});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(message), run.err.constData());
    QVERIFY(!QFile::exists(zma));
}

// While the sweep is being recorded, the curve over the part of the band swept so far is the
// one the whole recording gives there, however far the recording has got: it grows with the
// recording, never reaches past what the sweep has covered, and is the whole curve at the end.
void TestSimulatedRecordings::previewAgreesWithTheWholeRecording() {
    measure::Request request;
    request.stimulus = Settings();
    request.device = "simulated";
    request.step = measure::Step::Through;
    const measure::Through through =
        *measure::Evaluate(request, Simulated("preview-through", left_, left_, -100), {}).through;
    request.step = measure::Step::Driver;
    request.rref = Rref;
    const measure::Recording recording = Simulated("preview-driver", left_, right_, -100);
    const sweep::Curve whole = *measure::Evaluate(request, recording, through).curve;

    const measure::Stimulus stimulus = measure::MakeStimulus(Settings());
    const double octaves = std::log2(stimulus.sweepTo / stimulus.sweepFrom);
    std::size_t covered = 0;
    // Fractions of the sweep that has arrived; too little of it covers no grid point yet.
    for (const double part : {0.0, 0.05, 0.2, 0.35, 0.5, 0.65, 0.8, 0.95, 1.0}) {
        const std::size_t length =
            part < 1 ? stimulus.lead + Latency + std::size_t(part * double(stimulus.sweepLength))
                     : recording.left.size();
        measure::Recording soFar{SampleRate,
                                 {recording.left.begin(), recording.left.begin() + long(length)},
                                 {recording.right.begin(), recording.right.begin() + long(length)}};
        const std::optional<sweep::Curve> curve =
            measure::ImpedanceSweptSoFar(request, soFar, through);
        const double reached = stimulus.sweepFrom * std::exp2(part * octaves);
        // Below the band nothing; from half the sweep on, a curve. In between it depends on
        // how long the resonance is given to ring.
        if (reached < From || part >= 0.5) {
            QCOMPARE(curve.has_value(), reached >= From);
        }
        if (!curve) {
            continue;
        }
        QVERIFY(curve->points.size() > covered);
        covered = curve->points.size();
        QVERIFY(covered <= whole.points.size());
        const double top = curve->points.back().frequency;
        QVERIFY2(top <= reached && (top > reached / 16 || covered == whole.points.size()),
                 qPrintable(QString("%1 of the sweep: up to %2 Hz").arg(part).arg(top)));
        double worstMagnitude = 0, worstPhase = 0, worstAt = 0;
        for (std::size_t i = 0; i < covered; ++i) {
            const sweep::CurvePoint &p = curve->points[i], &q = whole.points[i];
            QCOMPARE(p.frequency, q.frequency);
            if (const double error = std::abs(p.magnitude / q.magnitude - 1);
                error > worstMagnitude) {
                worstMagnitude = error;
                worstAt = p.frequency;
            }
            worstPhase = std::max(worstPhase, std::abs(p.phase - q.phase));
        }
        qInfo("%.2f of the sweep: %zu points to %.0f Hz, |Z| within %.3f %% (worst at %.0f Hz), "
              "phase %.3f deg",
              part, covered, top, 100 * worstMagnitude, worstAt, worstPhase);
        QVERIFY(worstMagnitude < 0.005);
        QVERIFY(worstPhase < 0.5);
    }
    // The whole recording gives the curve that is saved, to the last bit.
    QCOMPARE(covered, whole.points.size());
    const sweep::Curve last = *measure::ImpedanceSweptSoFar(request, recording, through);
    for (std::size_t i = 0; i < covered; ++i) {
        QCOMPARE(last.points[i].magnitude, whole.points[i].magnitude);
    }
}

void TestSimulatedRecordings::resonanceKeepsItsHeight_data() {
    QTest::addColumn<double>("re");
    QTest::addColumn<double>("fs");
    QTest::addColumn<double>("qms");
    QTest::addColumn<double>("qes");
    QTest::addColumn<double>("le"); // mH
    QTest::newRow("woofer, Qms 2.6") << Re << Fs << Qms << Qes << Le * 1e3;
    QTest::newRow("woofer, Qms 15") << 3.2 << 25.0 << 15.0 << 0.35 << 0.9;
    QTest::newRow("tweeter, Qms 10") << 4.7 << 650.0 << 10.0 << 0.9 << 0.05;
}

// A sharp resonance measured keeps its height: the curve's peak lies where the AC analysis
// puts it, and the fit's Qms is the driver's within the fit's own ±, which an average over
// the grid's band (lowering the peak by a third of a percent at Qms 15) was not.
void TestSimulatedRecordings::resonanceKeepsItsHeight() {
    QFETCH(double, re);
    QFETCH(double, fs);
    QFETCH(double, qms);
    QFETCH(double, qes);
    QFETCH(double, le);
    const Driver driver{re, fs, qms, qes, le * 1e-3};
    std::vector<float> left = left_, right = right_;
    if (fs != Fs) {
        QVERIFY(Transient(driver, left, right));
    }
    measure::Request request;
    request.stimulus = Settings();
    request.step = measure::Step::Through;
    const QString tag = QTest::currentDataTag();
    const measure::Through through =
        *measure::Evaluate(request, Simulated(tag + "through", left, left, -110), {}).through;
    request.step = measure::Step::Driver;
    request.rref = Rref;
    const sweep::Curve curve =
        *measure::Evaluate(request, Simulated(tag + "driver", left, right, -110), through).curve;

    // The resonance's peak (not the coil's rise far above it) against the driver's own
    // impedance there.
    const auto end =
        std::find_if(curve.points.begin(), curve.points.end(),
                     [fs](const sweep::CurvePoint& p) { return p.frequency > 2 * fs; });
    const auto peak = std::max_element(curve.points.begin(), end,
                                       [](const sweep::CurvePoint& a, const sweep::CurvePoint& b) {
                                           return a.magnitude < b.magnitude;
                                       });
    const double res = re * qms / qes, omega = 2 * std::numbers::pi * peak->frequency;
    const std::complex<double> motional =
        1.0 / (1.0 / res +
               1.0 / std::complex<double>(0, omega * res / (2 * std::numbers::pi * fs * qms)) +
               std::complex<double>(0, omega * qms / (2 * std::numbers::pi * fs * res)));
    const double exact = std::abs(re + std::complex<double>(0, omega * le * 1e-3) + motional);
    const double height = peak->magnitude / exact - 1;

    const sweep::ModelFit fit = sweep::FitModel(curve, sweep::FindReadings(curve, re), re);
    const double error = fit.model.Qms - qms;
    qInfo("%s: peak %+.3f %% at %.2f Hz; fit Fs %+.4f %%, Qms %+.4f %% (its ± %.4f %%)",
          qPrintable(tag), 100 * height, peak->frequency, 100 * (fit.model.Fs / fs - 1),
          100 * error / qms, 100 * fit.qmsError / qms);
    QVERIFY2(std::abs(height) < 0.001, qPrintable(QString::number(100 * height) + " %"));
    QVERIFY2(
        std::abs(error) <= std::max(fit.qmsError, 0.0005 * qms),
        qPrintable(QString("Qms %1, fit %2 ± %3").arg(qms).arg(fit.model.Qms).arg(fit.qmsError)));
}

QTEST_GUILESS_MAIN(TestSimulatedRecordings)
#include "tst_simulated_recordings.moc"
