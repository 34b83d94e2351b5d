#include "measure/measurement.h"

#include "measure/measure_error.h"

#include <cmath>
#include <stdexcept>

namespace vufelor::measure {

void CheckRequest(const Request& request) {
    if (request.step != Step::Through && !(std::isfinite(request.rref) && request.rref > 0)) {
        throw std::invalid_argument("Rref must be a resistance above 0");
    }
    if (request.step == Step::Resistor &&
        !(std::isfinite(request.resistorOhms) && request.resistorOhms > 0)) {
        throw std::invalid_argument("the known resistor must be a resistance above 0");
    }
    MakeStimulus(request.stimulus);
}

void CheckDevice(const Request& request, const Through& calibration) {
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
    outcome.analysis = AnalyseRecording(recording, MakeStimulus(request.stimulus), request.grid);
    const double rate = request.stimulus.sampleRate;
    if (request.step == Step::Through) {
        outcome.through = Through{outcome.analysis.transfer, rate, request.device};
        return outcome;
    }
    outcome.curve = ImpedanceFromTransfer(Calibrated(outcome.analysis.transfer, rate, *calibration),
                                          request.rref);
    if (request.step == Step::Resistor) {
        outcome.check = CheckResistor(*outcome.curve, request.resistorOhms);
    }
    return outcome;
}

} // namespace vufelor::measure
