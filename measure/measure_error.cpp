/*
 * Builds the English text of a measurement's error and keeps the facts behind it for front ends
 * that word it themselves. Both constructors hand their arguments to Message, which picks a
 * sentence by problem, and then store them. What detail holds depends on the problem: a frequency,
 * a device name, a latency or a reason, so whoever throws must supply the kind that the sentence
 * expects.
 */
#include "measure/measure_error.h"

#include "calc/number_text.h"
#include "measure/measurement.h"

#include <cmath>

namespace vufelor::measure {
namespace {

// To a tenth of a decibel, and never "-0".
std::string Decibels(double value) {
    // Adding 0.0 turns a negative zero into a plain one: -0.04 rounds to -0, which comes out as 0,
    // while -23.46 gives -23.5.
    return calc::ExactText(std::round(value * 10) / 10 + 0.0);
}

std::string Levels(const std::optional<InputLevel>& level) {
    // Without a level the sentence closes up around the empty text, so it reads properly from
    // either constructor.
    if (!level) {
        return {};
    }
    return " (peak " + Decibels(level->peakDbfs) + " dBFS, " + Decibels(level->signalToNoiseDb) +
           " dB above its noise)";
}

std::string InputName(Input input) {
    // Input::None would be worded as input R, so problems that name an input must be thrown with
    // Left or Right.
    return input == Input::Left ? "input L (generator side of Rref)" : "input R (driver side)";
}

std::string Message(MeasureProblem problem, Input input, const std::string& detail,
                    const std::optional<InputLevel>& level) {
    switch (problem) {
    case MeasureProblem::Clipping:
        return "clipping on " + InputName(input) + ": lower the level or the input gain";
    case MeasureProblem::NoSignal:
        return "no signal on " + InputName(input) + Levels(level) +
               ": check the cable and the input selection";
    case MeasureProblem::LowLevel:
        return "the level on " + InputName(input) + " is too low" + Levels(level) + ", " +
               Decibels(MinimumSignalToNoiseDb) +
               " dB needed: raise the sweep's level (--level) or the input gain";
    case MeasureProblem::Dropout:
        // The input tells two kinds of dropout apart: with Left, detail is a bare frequency and
        // the unit is added here; otherwise it is the sound card's flags. The count of sweeps is
        // the shared constant, so the text follows when that changes.
        return (input == Input::Left
                    ? "the sweep did not arrive whole at input L near " + detail + " Hz"
                    : "the sound card lost samples (" + detail + ")") +
               ", in each of " + std::to_string(SweepsForDropouts) +
               " sweeps: close other programs or give the sound server a higher priority, and "
               "measure again";
    case MeasureProblem::Latency:
        return "the sweep does not arrive within the recording (latency " + detail +
               " ms): check the output and input devices";
    case MeasureProblem::NoCalibration:
        return "no through calibration in this session: connect both inputs to the generator "
               "side and run the through calibration first";
    case MeasureProblem::CalibrationMismatch:
        return "the through calibration does not fit this measurement (" + detail +
               "): calibrate again";
    case MeasureProblem::OtherDevice:
        // An empty name means the calibration came from a recording, so there is no device to
        // suggest going back to.
        return detail.empty() ? "the through calibration was analysed from a recording, not "
                                "taken with a sound card: calibrate again with this device "
                                "(--calibrate through)"
                              : "the through calibration was taken with the device '" + detail +
                                    "': measure with that one (--device '" + detail +
                                    "') or calibrate again with this one (--calibrate through)";
    case MeasureProblem::BadRecording:
        return "unusable recording: " + detail;
    case MeasureProblem::InputsSwapped:
        // ImpedanceFromTransfer passes the frequency as a bare number, such as 1000, and the unit
        // is added here.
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
    // Each enumerator returns above, so this is reached only by a value outside the enumeration. A
    // new problem needs its own case, or it ends up with this vague text.
    return "measurement failed";
}

} // namespace

// The base class is initialised before the members, so Message reads detail before it is moved
// from.
MeasureError::MeasureError(MeasureProblem problem, Input input, std::string detail)
    : std::runtime_error(Message(problem, input, detail, std::nullopt)), problem_(problem),
      input_(input), detail_(std::move(detail)) {}

// Here detail stays empty and the figures travel in level, which the other constructor leaves
// unset.
MeasureError::MeasureError(MeasureProblem problem, Input input, InputLevel level)
    : std::runtime_error(Message(problem, input, {}, level)), problem_(problem), input_(input),
      level_(level) {}

} // namespace vufelor::measure
