#include "measure/measure_error.h"

namespace vufelor::measure {
namespace {

std::string InputName(Input input) {
    return input == Input::Left ? "input L (generator side of Rref)" : "input R (driver side)";
}

std::string Message(MeasureProblem problem, Input input, const std::string& detail) {
    switch (problem) {
    case MeasureProblem::Clipping:
        return "clipping on " + InputName(input) + ": lower the level or the input gain";
    case MeasureProblem::NoSignal:
        return "no signal on " + InputName(input) + ": check the cable and the input selection";
    case MeasureProblem::Latency:
        return "the sweep does not arrive within the recording (latency " + detail +
               "): check the output and input devices";
    case MeasureProblem::NoCalibration:
        return "no through calibration in this session: connect both inputs to the generator "
               "side and run the through calibration first";
    case MeasureProblem::CalibrationMismatch:
        return "the through calibration does not fit this measurement (" + detail +
               "): calibrate again";
    case MeasureProblem::BadRecording:
        return "unusable recording: " + detail;
    case MeasureProblem::InputsSwapped:
        return "input R is not below input L at " + detail +
               " Hz: are the inputs swapped, or Rref shorted?";
    case MeasureProblem::Audio:
        return "audio: " + detail;
    case MeasureProblem::DeviceLost:
        return "the audio device stopped in the middle of the measurement" +
               (detail.empty() ? std::string() : " (" + detail + ")");
    case MeasureProblem::Cancelled:
        return "the measurement was stopped";
    }
    return "measurement failed";
}

} // namespace

MeasureError::MeasureError(MeasureProblem problem, Input input, std::string detail)
    : std::runtime_error(Message(problem, input, detail)), problem_(problem), input_(input),
      detail_(std::move(detail)) {}

} // namespace vufelor::measure
