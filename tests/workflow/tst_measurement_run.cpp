// One measurement as both front ends take it, recorded through a function that simulates the
// circuit instead of a sound card: the generator's output through Rref into a load, input L
// before Rref and input R across the load, with what a sound card adds (latency, a gain
// mismatch between the inputs, noise). The run must give the load's curve and its .zma text;
// refuse, before anything is played, a calibration that is missing or was taken with another
// device; and refuse a recording that clips or holds nothing, keeping the calibration it had.
#include "workflow/measured_model.h"
#include "workflow/measurement_run.h"

#include "measure/fft.h"
#include "measure/measure_error.h"
#include "measure/session_store.h"
#include "sweep/curve_reader.h"
#include "sweep/driver_model.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <numbers>
#include <random>

using namespace vufelor;
using measure::Input;
using measure::MeasureProblem;

namespace {

constexpr double Rref = 47.0;
constexpr double SampleRate = 48000;
constexpr std::size_t Latency = 311; // samples
constexpr double MismatchDb = 0.5;   // input R reads this much high
constexpr double NoiseDbfs = -110;   // on both inputs
// A mid-woofer near Seas' CA18RNX.
const sweep::DriverModel Woofer = sweep::ModelFromParameters(6.1, 37.0, 2.59, 0.44, 0.48);

measure::StimulusSettings Settings(double sampleRate = SampleRate) {
    measure::StimulusSettings s;
    s.sampleRate = sampleRate;
    s.from = 20;
    s.to = 20000;
    s.sweepSeconds = 1.0;
    return s;
}

measure::Request Request(measure::Step step, const std::string& device = "simulated") {
    measure::Request request;
    request.step = step;
    request.rref = Rref;
    request.resistorOhms = Rref;
    request.device = device;
    request.stimulus = Settings();
    return request;
}

// What input R sees of input L at a frequency: 1 with both on the generator side, else the
// divider of Rref and the load.
using Ratio = std::function<std::complex<double>(double frequency)>;
const Ratio Through = [](double) { return std::complex<double>(1.0); };
Ratio Load(const std::function<std::complex<double>(double)>& impedance) {
    return [impedance](double f) {
        const std::complex<double> z = impedance(f);
        return z / (z + Rref);
    };
}
const Ratio Driver = Load([](double f) { return sweep::Impedance(Woofer, f); });
const Ratio Resistor = Load([](double) { return std::complex<double>(Rref); });

// The recording of the stimulus through the circuit, each input scaled by its gain (0: not
// connected) and given its own noise. The load acts bin by bin on a transform twice as long as
// the recording, so nothing of its response wraps around.
measure::Recording Simulated(const Ratio& ratio, double gainL = 1.0, double gainR = 1.0,
                             double sampleRate = SampleRate) {
    const measure::Stimulus stimulus = measure::MakeStimulus(Settings(sampleRate));
    const std::size_t n = stimulus.samples.size(), m = measure::FastLength(2 * n);
    std::vector<double> played(n, 0.0);
    for (std::size_t i = 0; i + Latency < n; ++i) {
        played[i + Latency] = stimulus.samples[i];
    }
    std::vector<std::complex<double>> bins = measure::RealSpectrum(played, m);
    // The sweep's small DC as the load passes the lowest frequencies (the driver's model has
    // no value at 0 Hz): left whole, it would reach input R at twice a resistor's divider.
    for (std::size_t k = 0; k < bins.size(); ++k) {
        bins[k] *= ratio(double(std::max<std::size_t>(k, 1)) * sampleRate / double(m));
    }
    const std::vector<double> across = measure::InverseRealSpectrum(bins, m);
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, std::pow(10.0, NoiseDbfs / 20));
    const double mismatch = std::pow(10.0, MismatchDb / 20);
    measure::Recording recording{sampleRate, {}, {}};
    for (std::size_t i = 0; i < n; ++i) {
        recording.left.push_back(float(gainL * played[i] + noise(random)));
        recording.right.push_back(float(gainR * mismatch * across[i] + noise(random)));
    }
    return recording;
}

workflow::Recorder Playing(const measure::Recording& recording, int* calls = nullptr) {
    return [&recording, calls](const measure::Stimulus&) {
        if (calls) {
            ++*calls;
        }
        return recording;
    };
}

// Where in a recording the sweep passes a frequency: after the lead and the latency, as far
// into the sweep as the frequency lies up its octaves.
std::size_t RecordedAt(double frequency) {
    const measure::Stimulus stimulus = measure::MakeStimulus(Settings());
    const double octaves = std::log2(stimulus.sweepTo / stimulus.sweepFrom);
    return stimulus.lead + Latency +
           std::size_t(double(stimulus.sweepLength) * std::log2(frequency / stimulus.sweepFrom) /
                       octaves);
}

// A dropout laid into a recording on both inputs, at the moment the sweep passes `at` Hz, as
// a sound card's stream makes them: zeros for input that never came, samples that were played
// but never recorded (the rest arrives early, the end is padded with the input's noise), or
// silence played while the output waited (the rest arrives late, the end is cut).
enum class Dropout { Zeros, Missing, Silence };
measure::Recording WithDropout(measure::Recording recording, Dropout kind, double at,
                               std::size_t length) {
    const std::size_t from = RecordedAt(at), size = recording.left.size();
    for (std::vector<float>* input : {&recording.left, &recording.right}) {
        std::vector<float>& samples = *input;
        const std::vector<float> noise(samples.begin(), samples.begin() + long(length));
        const auto where = samples.begin() + long(from);
        switch (kind) {
        case Dropout::Zeros:
            std::fill(where, where + long(length), 0.0f);
            break;
        case Dropout::Missing:
            samples.erase(where, where + long(length));
            samples.insert(samples.end(), noise.begin(), noise.end());
            break;
        case Dropout::Silence:
            samples.insert(where, noise.begin(), noise.end());
            samples.resize(size);
            break;
        }
    }
    return recording;
}

// The problem a run is refused with (none when it is not), and on which input.
struct Refusal {
    std::optional<MeasureProblem> problem;
    Input input = Input::None;
};
Refusal RefusalOf(workflow::MeasurementRun& run, const measure::Request& request,
                  const workflow::Recorder& record) {
    try {
        run.run(request, record);
    } catch (const measure::MeasureError& error) {
        return {error.problem(), error.input()};
    }
    return {};
}

} // namespace

class TestMeasurementRun : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void goodRunGivesTheCurveAndItsZma();
    void modelHoldsTheOhmmetersRe_data();
    void modelHoldsTheOhmmetersRe();
    void refusesACalibrationThatIsMissingOrDoesNotFit();
    void refusesABadRecording_data();
    void refusesABadRecording();
    void previewOnlyWhileTheDriverIsRecorded();
    void everyDropoutIsCaught_data();
    void everyDropoutIsCaught();
    void dropoutIsMeasuredAgainOrRefused();

private:
    // A run of its own, in the test's folder, with the through calibration taken.
    workflow::MeasurementRun Calibrated(const QString& name);

    QTemporaryDir folder_;
    measure::Recording through_, driver_, resistor_;
    sweep::Curve driverCurve_, resistorCurve_;
};

void TestMeasurementRun::initTestCase() {
    QVERIFY(folder_.isValid());
    through_ = Simulated(Through);
    driver_ = Simulated(Driver);
    resistor_ = Simulated(Resistor);
    workflow::MeasurementRun run = Calibrated("curves");
    driverCurve_ = *run.run(Request(measure::Step::Driver), Playing(driver_)).outcome.curve;
    resistorCurve_ = *run.run(Request(measure::Step::Resistor), Playing(resistor_)).outcome.curve;
}

workflow::MeasurementRun TestMeasurementRun::Calibrated(const QString& name) {
    workflow::MeasurementRun run(folder_.filePath(name + ".cal").toStdString());
    run.run(Request(measure::Step::Through), Playing(through_));
    return run;
}

// Through, resistor check and driver, as a session takes them: the calibration is written for
// the next run to find, the inputs' mismatch is divided out of the curve, and the .zma text
// reads back as the curve under the one comment of every measured curve.
void TestMeasurementRun::goodRunGivesTheCurveAndItsZma() {
    const std::string path = folder_.filePath("session.cal").toStdString();
    workflow::MeasurementRun run(path);
    run.loadCalibration();
    QVERIFY(!run.calibration()); // none taken yet
    const workflow::RunResult through = run.run(Request(measure::Step::Through), Playing(through_));
    QVERIFY(through.outcome.through && run.calibration());
    QCOMPARE(run.calibration()->device, std::string("simulated"));
    QVERIFY(through.calibrationNotSaved.empty());
    QVERIFY(through.zmaText.starts_with("* through calibration: ratio of input R to input L\n"));
    const auto [low, high] = workflow::RatioRange(*through.outcome.through);
    const double mismatch = std::pow(10.0, MismatchDb / 20);
    QVERIFY2(std::abs(low / mismatch - 1) < 1e-3 && std::abs(high / mismatch - 1) < 1e-3,
             qPrintable(QString("R/L from %1 to %2").arg(low).arg(high)));

    workflow::MeasurementRun next(path); // another front end, later in the session
    next.loadCalibration();
    QVERIFY(next.calibration());
    const workflow::RunResult check =
        next.run(Request(measure::Step::Resistor), Playing(resistor_));
    QVERIFY(check.outcome.check);
    QVERIFY2(std::abs(check.outcome.check->worstMagnitudePercent) < 0.1,
             qPrintable(QString::number(check.outcome.check->worstMagnitudePercent)));

    int played = 0;
    const workflow::RunResult driver =
        next.run(Request(measure::Step::Driver), Playing(driver_, &played));
    QVERIFY(driver.outcome.curve && !driver.outcome.through && !driver.outcome.check);
    QCOMPARE(played, 1); // a clean recording is taken at once
    QCOMPARE(driver.sweepsRepeated, 0);
    const sweep::Curve& curve = *driver.outcome.curve;
    QVERIFY(curve.points.size() > 400);
    for (const sweep::CurvePoint& p : curve.points) {
        const std::complex<double> z = sweep::Impedance(Woofer, p.frequency);
        QVERIFY2(
            std::abs(p.magnitude / std::abs(z) - 1) < 0.01 &&
                std::abs(p.phase - std::arg(z) * 180 / std::numbers::pi) < 1,
            qPrintable(
                QString("%1 Hz: %2 ohm, %3 deg").arg(p.frequency).arg(p.magnitude).arg(p.phase)));
    }
    QVERIFY2(driver.zmaText.starts_with("* measured by Vufelor with a sound card\n* Rref 47 ohm\n"),
             driver.zmaText.substr(0, 120).c_str());
    const sweep::Curve read = sweep::ReadCurve(driver.zmaText);
    QCOMPARE(read.points.size(), curve.points.size());
    for (std::size_t i = 0; i < read.points.size(); ++i) {
        QCOMPARE(read.points[i].frequency, curve.points[i].frequency);
        QCOMPARE(read.points[i].magnitude, curve.points[i].magnitude);
        QCOMPARE(read.points[i].phase, curve.points[i].phase);
    }
}

void TestMeasurementRun::modelHoldsTheOhmmetersRe_data() {
    QTest::addColumn<bool>("driver");
    QTest::addColumn<double>("re"); // 0: none given
    QTest::addColumn<int>("state");
    QTest::addColumn<double>("fs");
    using workflow::ModelState;
    QTest::newRow("driver, its Re") << true << 6.1 << int(ModelState::Fitted) << 37.0;
    // Held as given: a wrong Re stays wrong in the model, which is why none is guessed.
    QTest::newRow("driver, Re 10 % low") << true << 5.49 << int(ModelState::Fitted) << 0.0;
    QTest::newRow("driver, no Re") << true << 0.0 << int(ModelState::NoRe) << 0.0;
    QTest::newRow("driver, Re above the peak") << true << 60.0 << int(ModelState::NotFound) << 0.0;
    QTest::newRow("resistor, Re given") << false << 47.0 << int(ModelState::NoResonance) << 0.0;
    QTest::newRow("resistor, no Re") << false << 0.0 << int(ModelState::NoResonance) << 0.0;
}

void TestMeasurementRun::modelHoldsTheOhmmetersRe() {
    QFETCH(bool, driver);
    QFETCH(double, re);
    QFETCH(int, state);
    QFETCH(double, fs);
    const workflow::MeasuredModel model = workflow::ModelOfMeasuredCurve(
        driver ? driverCurve_ : resistorCurve_, re > 0 ? std::optional(re) : std::nullopt);
    QCOMPARE(int(model.state), state);
    QCOMPARE(model.model.has_value(), state == int(workflow::ModelState::Fitted));
    if (model.model) {
        QCOMPARE(model.model->Re, re);
    }
    if (fs > 0) {
        QVERIFY2(std::abs(model.model->Fs / fs - 1) < 0.01,
                 qPrintable(QString::number(model.model->Fs)));
        QVERIFY2(std::abs(sweep::ElectricalQ(*model.model) / 0.44 - 1) < 0.02,
                 qPrintable(QString::number(sweep::ElectricalQ(*model.model))));
    }
}

// Each is refused with its problem, and those the run can tell beforehand before the sweep is
// played for nothing.
void TestMeasurementRun::refusesACalibrationThatIsMissingOrDoesNotFit() {
    int played = 0;
    workflow::MeasurementRun none(folder_.filePath("never-calibrated.cal").toStdString());
    none.loadCalibration();
    Refusal refusal = RefusalOf(none, Request(measure::Step::Driver), Playing(driver_, &played));
    QCOMPARE(refusal.problem, MeasureProblem::NoCalibration);
    QCOMPARE(played, 0);

    workflow::MeasurementRun run = Calibrated("another-device");
    for (const measure::Step step : {measure::Step::Resistor, measure::Step::Driver}) {
        refusal = RefusalOf(run, Request(step, "another card"), Playing(driver_, &played));
        QCOMPARE(refusal.problem, MeasureProblem::OtherDevice);
        QCOMPARE(played, 0);
    }
    // Another sample rate shows in the recording only.
    measure::Request request = Request(measure::Step::Driver);
    request.stimulus.sampleRate = 96000;
    const measure::Recording at96k = Simulated(Driver, 1.0, 1.0, 96000);
    refusal = RefusalOf(run, request, Playing(at96k, &played));
    QCOMPARE(refusal.problem, MeasureProblem::CalibrationMismatch);
    QCOMPARE(played, 1);

    const QString damaged = folder_.filePath("damaged.cal");
    QFile file(damaged);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a calibration\n");
    file.close();
    workflow::MeasurementRun fromDamaged(damaged.toStdString());
    try {
        fromDamaged.loadCalibration();
        QFAIL("a damaged calibration was loaded");
    } catch (const measure::MeasureError& error) {
        QCOMPARE(error.problem(), MeasureProblem::CalibrationMismatch);
    }
    QVERIFY(!fromDamaged.calibration());
}

void TestMeasurementRun::refusesABadRecording_data() {
    QTest::addColumn<int>("step");
    QTest::addColumn<double>("gainL");
    QTest::addColumn<double>("gainR");
    QTest::addColumn<int>("problem");
    QTest::addColumn<int>("input");
    const int through = int(measure::Step::Through), driver = int(measure::Step::Driver);
    const int clipping = int(MeasureProblem::Clipping), noSignal = int(MeasureProblem::NoSignal);
    // 18 dB too loud: the sweep's peaks pass full scale.
    QTest::newRow("through, clipping") << through << 8.0 << 8.0 << clipping << int(Input::Left);
    QTest::newRow("driver, clipping") << driver << 8.0 << 8.0 << clipping << int(Input::Left);
    QTest::newRow("through, input L dead") << through << 0.0 << 1.0 << noSignal << int(Input::Left);
    QTest::newRow("driver, input L dead") << driver << 0.0 << 1.0 << noSignal << int(Input::Left);
    QTest::newRow("driver, input R dead") << driver << 1.0 << 0.0 << noSignal << int(Input::Right);
}

// Refused with the problem and its input; the calibration the run had is kept, on disk too.
void TestMeasurementRun::refusesABadRecording() {
    QFETCH(int, step);
    QFETCH(double, gainL);
    QFETCH(double, gainR);
    QFETCH(int, problem);
    QFETCH(int, input);
    workflow::MeasurementRun run = Calibrated(QTest::currentDataTag());
    const std::string before = measure::ThroughText(*run.calibration());
    const measure::Recording bad =
        Simulated(measure::Step(step) == measure::Step::Through ? Through : Driver, gainL, gainR);
    const Refusal refusal = RefusalOf(run, Request(measure::Step(step)), Playing(bad));
    QVERIFY(refusal.problem);
    QCOMPARE(int(*refusal.problem), problem);
    QCOMPARE(int(refusal.input), input);
    QCOMPARE(measure::ThroughText(*run.calibration()), before);
    const std::optional<measure::Through> onDisk = measure::LoadThrough(run.calibrationPath());
    QVERIFY(onDisk);
    QCOMPARE(measure::ThroughText(*onDisk), before);
}

// The window's curve so far: part of the one the whole recording gives, for a driver measured
// with a calibration that fits, and nothing else.
void TestMeasurementRun::previewOnlyWhileTheDriverIsRecorded() {
    workflow::MeasurementRun run = Calibrated("preview");
    const measure::Request driver = Request(measure::Step::Driver);
    const std::size_t half = driver_.left.size() * 2 / 3;
    const std::optional<workflow::Preview> preview = run.preview(driver, driver_, half, 6.1);
    QVERIFY(preview);
    QVERIFY(!preview->curve.points.empty());
    QVERIFY(preview->curve.points.size() < driverCurve_.points.size());
    for (std::size_t i = 0; i < preview->curve.points.size(); ++i) {
        QCOMPARE(preview->curve.points[i].frequency, driverCurve_.points[i].frequency);
        QVERIFY(std::abs(preview->curve.points[i].magnitude / driverCurve_.points[i].magnitude -
                         1) < 0.005);
    }
    // Past the resonance: the model is there, at the Re given.
    QCOMPARE(preview->model.state, workflow::ModelState::Fitted);
    QCOMPARE(preview->model.model->Re, 6.1);

    QVERIFY(!run.preview(Request(measure::Step::Through), driver_, half, 6.1));
    QVERIFY(!run.preview(Request(measure::Step::Resistor), resistor_, half, 6.1));
    QVERIFY(!run.preview(Request(measure::Step::Driver, "another card"), driver_, half, 6.1));
    QVERIFY(!run.preview(driver, driver_, driver_.left.size(), 6.1));
    QVERIFY(!run.preview(driver, driver_, Latency, 6.1)); // nothing of the sweep yet
}

void TestMeasurementRun::everyDropoutIsCaught_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("at");          // Hz: where the sweep was when it happened
    QTest::addColumn<std::size_t>("length"); // samples
    const struct {
        Dropout kind;
        const char* name;
    } kinds[] = {{Dropout::Zeros, "zeros"},
                 {Dropout::Missing, "samples missing"},
                 {Dropout::Silence, "silence played"}};
    for (const auto& kind : kinds) {
        // From one buffer of a small stream to the 1,536 samples seen on a loaded machine; at
        // the resonance, in the middle and high up the band.
        for (const double at : {37.0, 1000.0, 15000.0}) {
            for (const std::size_t length : {std::size_t(64), std::size_t(1536)}) {
                QTest::addRow("%s, %zu samples at %g Hz", kind.name, length, at)
                    << int(kind.kind) << at << length;
            }
        }
    }
}

// A recording with a dropout is never evaluated: the same dropout in every sweep is refused,
// on input L near where it happened, however short it is.
void TestMeasurementRun::everyDropoutIsCaught() {
    QFETCH(int, kind);
    QFETCH(double, at);
    QFETCH(std::size_t, length);
    workflow::MeasurementRun run = Calibrated("dropouts");
    for (const measure::Step step : {measure::Step::Through, measure::Step::Driver}) {
        const measure::Recording bad = WithDropout(
            step == measure::Step::Through ? through_ : driver_, Dropout(kind), at, length);
        int played = 0;
        try {
            run.run(Request(step), Playing(bad, &played));
            QFAIL("a recording with a dropout was accepted");
        } catch (const measure::MeasureError& error) {
            QCOMPARE(error.problem(), MeasureProblem::Dropout);
            QCOMPARE(error.input(), Input::Left);
        }
        QCOMPARE(played, measure::SweepsForDropouts);
    }
}

// The sound card's own report of a dropout and one found in the recording alike: the sweep is
// played again, and the first that arrives whole gives the curve; when none does, the run is
// refused and the calibration it had is kept.
void TestMeasurementRun::dropoutIsMeasuredAgainOrRefused() {
    workflow::MeasurementRun run = Calibrated("measured-again");
    const std::string before = measure::ThroughText(*run.calibration());
    int played = 0;
    const auto flagged = [&](const measure::Stimulus&) -> measure::Recording {
        if (++played == 1) {
            throw measure::MeasureError(MeasureProblem::Dropout, Input::None,
                                        "output underflow at 0.42 s");
        }
        if (played == 2) {
            return WithDropout(driver_, Dropout::Zeros, 200, 512);
        }
        return driver_;
    };
    const workflow::RunResult result = run.run(Request(measure::Step::Driver), flagged);
    QCOMPARE(played, 3);
    QCOMPARE(result.sweepsRepeated, 2);
    QCOMPARE(result.outcome.curve->points.size(), driverCurve_.points.size());
    for (std::size_t i = 0; i < driverCurve_.points.size(); ++i) {
        QCOMPARE(result.outcome.curve->points[i].magnitude, driverCurve_.points[i].magnitude);
    }

    played = 0;
    const auto alwaysFlagged = [&](const measure::Stimulus&) -> measure::Recording {
        ++played;
        throw measure::MeasureError(MeasureProblem::Dropout, Input::None, "input overflow at 1 s");
    };
    const Refusal refusal = RefusalOf(run, Request(measure::Step::Through), alwaysFlagged);
    QCOMPARE(refusal.problem, MeasureProblem::Dropout);
    QCOMPARE(played, measure::SweepsForDropouts);
    QCOMPARE(measure::ThroughText(*run.calibration()), before);
    QCOMPARE(measure::ThroughText(*measure::LoadThrough(run.calibrationPath())), before);
}

QTEST_GUILESS_MAIN(TestMeasurementRun)
#include "tst_measurement_run.moc"
