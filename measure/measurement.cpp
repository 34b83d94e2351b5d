/*
 * Checks a measurement's request and turns its recording into the result of its step. Evaluate
 * rejects a bad request or an unfit calibration before any analysis, then derives a Through, or a
 * curve and, for a resistor, its error. Failures leave as exceptions, so a returned Outcome is
 * complete for its step.
 */
#include "measure/measurement.h"

#include "measure/measure_error.h"
#include "measure/sweep_arrival.h"

#include <cmath>
#include <stdexcept>

namespace vufelor::measure {

void CheckRequest(const Request& request) {
    // The through step uses no resistance, so rref may stay 0 there. isfinite turns away infinity,
    // which the comparison alone would let pass.
    if (request.step != Step::Through && !(std::isfinite(request.rref) && request.rref > 0)) {
        throw std::invalid_argument("Rref must be a resistance above 0");
    }
    if (request.step == Step::Resistor &&
        !(std::isfinite(request.resistorOhms) && request.resistorOhms > 0)) {
        throw std::invalid_argument("the known resistor must be a resistance above 0");
    }
    // The stimulus is dropped; the call is made so that whatever it throws for the settings comes
    // out here.
    MakeStimulus(request.stimulus);
}

void CheckDevice(const Request& request, const Through& calibration) {
    // The names must match exactly, so both have to be whole names, not the part a user typed.
    if (calibration.device != request.device) {
        throw MeasureError(MeasureProblem::OtherDevice, Input::None, calibration.device);
    }
}

Outcome Evaluate(const Request& request, const Recording& recording,
                 const std::optional<Through>& calibration) {
    CheckRequest(request);
    if (request.step != Step::Through && !calibration) {
        throw MeasureError(MeasureProblem::NoCalibration);
    }
    if (request.step != Step::Through) {
        CheckDevice(request, *calibration);
    }

    Outcome outcome;
    const Stimulus stimulus = MakeStimulus(request.stimulus);
    outcome.analysis = AnalyseRecording(recording, stimulus, request.grid);
    // Only once the wiring has passed its checks: with the inputs swapped, input L is the
    // driver's side, whose resonance moves its gain as no generator's does.
    const auto arrived = [&] {
        CheckSweepArrived({recording.left.begin(), recording.left.end()}, stimulus,
                          outcome.analysis.latency);
    };
    const double rate = request.stimulus.sampleRate;
    if (request.step == Step::Through) {
        // This step computes no impedance that could reveal swapped inputs, so the arrival is
        // checked at once.
        arrived();
        outcome.through = Through{outcome.analysis.transfer, rate, request.device};
        return outcome;
    }
    // Throws if H is not below 1, which has to come before the arrival check.
    outcome.curve = ImpedanceFromTransfer(Calibrated(outcome.analysis.transfer, rate, *calibration),
                                          request.rref);
    arrived();
    if (request.step == Step::Resistor) {
        outcome.check = CheckResistor(*outcome.curve, request.resistorOhms);
    }
    return outcome;
}

} // namespace vufelor::measure
