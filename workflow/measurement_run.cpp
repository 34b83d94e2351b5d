/*
 * Runs one measurement from request to curve text: checks the calibration, has the caller's
 * Recorder play and record the sweep, evaluates the recording and words the result as ZMA text. A
 * through step replaces the calibration held here, and the other steps and the previews are
 * evaluated against it, so it must be loaded or measured before them. preview evaluates a
 * recording still under way and changes nothing.
 */
#include "workflow/measurement_run.h"

#include "calc/failure.h"
#include "calc/number_text.h"
#include "measure/measure_error.h"
#include "measure/session_store.h"
#include "measure/swept_so_far.h"
#include "sweep/curve_writer.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <exception>
#include <numbers>

namespace vufelor::workflow {
namespace {

// The through calibration's ratio as a curve, to be looked at like any other.
sweep::Curve RatioCurve(const measure::Through& through) {
    sweep::Curve ratio;
    ratio.hasPhase = true;
    for (std::size_t i = 0; i < through.transfer.frequency.size(); ++i) {
        // std::arg gives radians and the curve gets degrees: a ratio of 0+1i becomes magnitude 1,
        // phase 90.
        const std::complex<double> h = through.transfer.ratio[i];
        ratio.points.push_back(
            {through.transfer.frequency[i], std::abs(h), std::arg(h) * 180 / std::numbers::pi});
    }
    return ratio;
}

} // namespace

std::string MeasuredCurveComment(double rref) {
    return "measured by Vufelor with a sound card\nRref " + calc::ExactText(rref) + " ohm";
}

std::pair<double, double> RatioRange(const measure::Through& through) {
    // Magnitudes of 0.98 and 1.03 give {0.98, 1.03}; a through without points gives these start
    // values back, low above high.
    double low = 1e9, high = -1e9;
    for (const std::complex<double>& h : through.transfer.ratio) {
        low = std::min(low, std::abs(h));
        high = std::max(high, std::abs(h));
    }
    return {low, high};
}

MeasurementRun::MeasurementRun(std::string calibrationPath)
    : calibrationPath_(std::move(calibrationPath)) {}

void MeasurementRun::loadCalibration() {
    // Dropped first, so that no earlier calibration stays in use if LoadThrough throws.
    calibration_.reset();
    calibration_ = measure::LoadThrough(calibrationPath_);
}

void MeasurementRun::checkCalibration(const measure::Request& request) const {
    // This step makes the calibration, so it needs none beforehand.
    if (request.step == measure::Step::Through) {
        return;
    }
    if (!calibration_) {
        throw measure::MeasureError(measure::MeasureProblem::NoCalibration);
    }
    measure::CheckDevice(request, *calibration_);
}

RunResult MeasurementRun::run(const measure::Request& request, const Recorder& record) {
    checkCalibration(request); // before the sweep is played for nothing
    measure::CheckRequest(request);
    const measure::Stimulus stimulus = measure::MakeStimulus(request.stimulus);
    RunResult result;
    // A dropout spoils this sweep, not the setup: the sweep is played again, and only a
    // recording that arrived whole is evaluated further and kept.
    for (int sweep = 1;; ++sweep) {
        // record is inside the try too, so a Dropout it throws also counts. If SweepsForDropouts
        // were 3, the third dropout would be rethrown, after two repeats; any other problem is
        // rethrown at once.
        try {
            result.outcome = measure::Evaluate(request, record(stimulus), calibration_);
            break;
        } catch (const measure::MeasureError& error) {
            if (error.problem() != measure::MeasureProblem::Dropout ||
                sweep >= measure::SweepsForDropouts) {
                throw;
            }
            ++result.sweepsRepeated;
        }
    }
    if (const std::optional<measure::Through>& through = result.outcome.through) {
        // Set before saving: when the file cannot be written, the new calibration still serves
        // later runs of this object, and the Failure's text goes into the result instead of ending
        // the run.
        calibration_ = through;
        try {
            measure::SaveThrough(calibrationPath_, *through);
        } catch (const calc::Failure& failure) {
            result.calibrationNotSaved = failure.what();
        }
        result.zmaText = sweep::ZmaText(RatioCurve(*through),
                                        "through calibration: ratio of input R to input L");
    } else {
        result.zmaText = sweep::ZmaText(*result.outcome.curve, MeasuredCurveComment(request.rref));
    }
    return result;
}

std::optional<Preview> MeasurementRun::preview(const measure::Request& request,
                                               const measure::Recording& recording,
                                               std::size_t frames, std::optional<double> re) const {
    // A missing calibration, an error in run, only means no preview here; so does a recording that
    // is already complete.
    if (request.step != measure::Step::Driver || !calibration_ ||
        calibration_->device != request.device || frames >= recording.left.size()) {
        return std::nullopt;
    }
    const auto end = [frames](const std::vector<float>& input) {
        return input.begin() + std::ptrdiff_t(frames);
    };
    // Copies the first samples of both inputs: with frames at 48000 and a rate of 48000 Hz, the
    // first second.
    const measure::Recording soFar{recording.sampleRate,
                                   {recording.left.begin(), end(recording.left)},
                                   {recording.right.begin(), end(recording.right)}};
    try {
        std::optional<sweep::Curve> curve =
            measure::ImpedanceSweptSoFar(request, soFar, *calibration_);
        if (!curve) {
            return std::nullopt;
        }
        // Worked out before curve is moved into the Preview.
        MeasuredModel model = ModelOfMeasuredCurve(*curve, re);
        return Preview{std::move(*curve), std::move(model)};
    } catch (const std::exception&) {
        // No preview from this much; the whole recording says what is wrong, if anything.
        return std::nullopt;
    }
}

} // namespace vufelor::workflow
