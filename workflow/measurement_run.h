#pragma once

#include "measure/calibration.h"
#include "measure/measurement.h"
#include "measure/recording.h"
#include "measure/stimulus.h"
#include "sweep/curve.h"
#include "workflow/measured_model.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace vufelor::workflow {

// Plays the stimulus and gives back what both inputs recorded, as long as the stimulus: the
// sound card in the front ends, a recording read from a file or a simulated one in tests.
// Throws MeasureError (Audio, DeviceLost, Cancelled, ...) or calc::Failure.
using Recorder = std::function<measure::Recording(const measure::Stimulus&)>;

// What one measurement gives, ready to be shown and written.
struct RunResult {
    measure::Outcome outcome;
    // The .zma file: the curve under the comment every measured curve carries, or for a through
    // calibration the ratio of the inputs, kept to look at.
    std::string zmaText;
    // A through calibration the session's file did not take: the failure's text (the run keeps
    // the calibration all the same). Empty when it was written, and for the other steps.
    std::string calibrationNotSaved;
    // How many sweeps were played again because of a dropout.
    int sweepsRepeated = 0;
};

// The part of the driver's curve swept so far, and the model over it once it has one.
struct Preview {
    sweep::Curve curve;
    MeasuredModel model;
};

// The comment at the head of every measured curve's .zma: how it was measured, and Rref.
std::string MeasuredCurveComment(double rref);

// The smallest and largest |R/L| of a through calibration: how far apart the inputs are.
std::pair<double, double> RatioRange(const measure::Through& through);

// A measurement session: the through calibration loaded, checked against each request and
// kept, then each step recorded through the Recorder it is handed and evaluated. Used from one
// thread at a time (the window's worker while it measures).
class MeasurementRun {
public:
    // Where the session's calibration is read from and written to.
    explicit MeasurementRun(std::string calibrationPath);

    // Where a new through calibration is written from now on; the one kept stays.
    void setCalibrationPath(std::string path) { calibrationPath_ = std::move(path); }
    const std::string& calibrationPath() const { return calibrationPath_; }

    // Reads the calibration at the path: none when the file does not exist. Throws
    // MeasureError(CalibrationMismatch) for a damaged file and calc::Failure when it cannot be
    // read; the one kept is then none.
    void loadCalibration();
    const std::optional<measure::Through>& calibration() const { return calibration_; }

    // Refuses a Resistor or Driver request before anything is played: MeasureError
    // (NoCalibration) without a through calibration, CalibrationMismatch with one taken with
    // another device.
    void checkCalibration(const measure::Request& request) const;

    // checkCalibration, then the request's own problems (std::invalid_argument, as
    // measure::CheckRequest words them); then records the stimulus and evaluates it. A through
    // calibration replaces the one kept and is written to the path. A sweep with a dropout
    // (from the recorder or the analysis) is recorded again, up to measure::SweepsForDropouts
    // sweeps in all. Throws the recorder's and the analysis' MeasureErrors, Dropout when every
    // sweep had one; nothing is kept or written then.
    RunResult run(const measure::Request& request, const Recorder& record);

    // While a Driver request is being recorded: the curve over the band swept in the first
    // frames of the recording, with the model over it (the fit holding re). Nothing for other
    // steps, without a calibration that fits, once the whole recording is there (run gives
    // that) or when the part recorded gives no curve yet, or one that is refused.
    std::optional<Preview> preview(const measure::Request& request,
                                   const measure::Recording& recording, std::size_t frames,
                                   std::optional<double> re) const;

private:
    std::string calibrationPath_;
    std::optional<measure::Through> calibration_;
};

} // namespace vufelor::workflow
