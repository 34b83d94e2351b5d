#pragma once

#include <stdexcept>
#include <string>

namespace vufelor::measure {

// Why a measurement gives no curve. Each front end words it in its own language; what() is
// English. Nothing is written when one of these ends a measurement.
enum class MeasureProblem {
    Clipping,            // input: the samples reach full scale
    NoSignal,            // input: the sweep does not stand out of the input's noise
    Latency,             // the sweep arrives too late (or never) to fit in the recording
    NoCalibration,       // no through measurement in this session
    CalibrationMismatch, // the through measurement was taken otherwise (detail: how)
    BadRecording,        // a recording that cannot hold this measurement (detail: why)
    InputsSwapped,       // input R not below input L, which no passive load gives (detail: Hz)
    Audio,               // the audio system refused (detail: its message)
    DeviceLost,          // the device stopped in the middle of the measurement
    Cancelled,           // the user stopped it
};

// Which of the two inputs a problem is on.
enum class Input { None, Left, Right };

class MeasureError : public std::runtime_error {
public:
    MeasureError(MeasureProblem problem, Input input = Input::None, std::string detail = {});

    MeasureProblem problem() const { return problem_; }
    Input input() const { return input_; }
    const std::string& detail() const { return detail_; }

private:
    MeasureProblem problem_;
    Input input_;
    std::string detail_;
};

} // namespace vufelor::measure
