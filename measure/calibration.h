#pragma once

#include "measure/two_input.h"
#include "sweep/curve.h"

#include <string>
#include <string_view>

namespace vufelor::measure {

// The through measurement: both inputs on the generator side, so its ratio is the mismatch of
// the two inputs' gain and phase alone. It is kept for the session with what it was taken at.
struct Through {
    Transfer transfer;
    double sampleRate = 0.0;
    std::string device;
};

// The measured ratio with the inputs' mismatch divided out. Throws
// MeasureError(CalibrationMismatch) unless the through measurement was taken at the same sample
// rate and its grid covers the measurement's band (it is interpolated onto the measurement's
// frequencies, linearly in log frequency).
Transfer Calibrated(const Transfer& measured, double sampleRate, const Through& through);

// The impedance from the calibrated ratio: Z = Rref · H / (1 − H). Throws MeasureError
// (BadRecording) where H is not below 1 in magnitude, which no passive load gives.
sweep::Curve ImpedanceFromTransfer(const Transfer& calibrated, double rref);

// How far a known resistor measured in place of the driver lies from its value.
struct ResistorCheck {
    double worstMagnitudePercent = 0.0; // the largest |Z| error, with its sign
    double worstMagnitudeAt = 0.0;      // Hz
    double worstPhaseDegrees = 0.0;     // the largest phase error, with its sign
    double worstPhaseAt = 0.0;          // Hz
};
ResistorCheck CheckResistor(const sweep::Curve& curve, double ohms);

// The through measurement as text (a header, then frequency, real and imaginary part per line)
// and back. Reading throws MeasureError(CalibrationMismatch) on anything else.
std::string ThroughText(const Through& through);
Through ReadThrough(std::string_view text);

} // namespace vufelor::measure
