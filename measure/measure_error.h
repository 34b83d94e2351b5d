#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace vufelor::measure {

// Why a measurement gives no curve. Each front end words it in its own language; what() is
// English. Nothing is written when one of these ends a measurement.
enum class MeasureProblem {
    Clipping,            // input: the samples reach full scale
    NoSignal,            // input: nothing of the sweep there, a dead input (levels given)
    LowLevel,            // input: the sweep there, but too little above its noise (levels given)
    Dropout,             // samples lost on the way (detail: the sound card's flags, or on
                         // input L the frequency in Hz where the sweep did not arrive whole)
    Latency,             // the sweep arrives too late (or never) to fit in the recording
    NoCalibration,       // no through measurement in this session
    CalibrationMismatch, // the through measurement was taken otherwise (detail: how)
    OtherDevice,         // the through measurement was taken with another device (detail: its
                         // name, empty for one analysed from a recording)
    BadRecording,        // a recording that cannot hold this measurement (detail: why)
    InputsSwapped,       // input R not below input L, which no passive load gives (detail: Hz)
    Audio,               // the audio system refused (detail: its message)
    DeviceLost,          // the device stopped in the middle of the measurement
    Cancelled,           // the user stopped it
};

// Which of the two inputs a problem is on.
enum class Input { None, Left, Right };

// An input's level in a recording, for the messages that are about it.
struct InputLevel {
    double peakDbfs = 0.0;
    double signalToNoiseDb = 0.0; // the sweep's RMS over the noise's before it
};

class MeasureError : public std::runtime_error {
public:
    MeasureError(MeasureProblem problem, Input input = Input::None, std::string detail = {});
    MeasureError(MeasureProblem problem, Input input, InputLevel level);

    MeasureProblem problem() const { return problem_; }
    Input input() const { return input_; }
    const std::string& detail() const { return detail_; }
    // NoSignal and LowLevel: the input's level.
    const std::optional<InputLevel>& level() const { return level_; }

private:
    MeasureProblem problem_;
    Input input_;
    std::string detail_;
    std::optional<InputLevel> level_;
};

} // namespace vufelor::measure
