#pragma once

#include <complex>

namespace vufelor::sweep {

// The electrical impedance of a driver in free air near its resonance: the voice coil's
// resistance and inductance in series with the motional impedance, a parallel resonance of Res
// at Fs with mechanical Q Qms (Res = Re·Qms/Qes).
struct DriverModel {
    double Re = 0.0;  // ohm
    double Le = 0.0;  // henry
    double Res = 0.0; // ohm
    double Qms = 0.0;
    double Fs = 0.0; // Hz
};

// Z(f) of the model; f > 0.
std::complex<double> Impedance(const DriverModel& model, double frequency);

// The model from the hand-measured parameters as the window gives them (L in mH).
DriverModel ModelFromParameters(double re, double fs, double qms, double qes, double lMillihenry);

} // namespace vufelor::sweep
