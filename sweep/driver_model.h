#pragma once

#include <complex>

namespace vufelor::sweep {

// The electrical impedance of a driver in free air near its resonance: the voice coil's
// resistance and inductance in series with the motional impedance, a parallel resonance of Res
// at Fs with mechanical Q Qms (Res = Re·Qms/Qes).
//
// The coil's reactance is Le·(jω)^LeExponent. An exponent of 1 is a plain inductance of Le
// henry; below 1 it is the lossy inductance of a coil in a conducting pole piece, whose
// impedance rises slower than ω and carries a resistive part.
struct DriverModel {
    double Re = 0.0;  // ohm
    double Le = 0.0;  // henry (H·s^(LeExponent-1) when lossy)
    double Res = 0.0; // ohm
    double Qms = 0.0;
    double Fs = 0.0;         // Hz
    double LeExponent = 1.0; // 1: no losses in the coil's inductance
};

// Z(f) of the model; f > 0.
std::complex<double> Impedance(const DriverModel& model, double frequency);

// The coil's part alone, Le·(jω)^LeExponent.
std::complex<double> CoilReactance(const DriverModel& model, double frequency);

// The model from the hand-measured parameters as the window gives them (L in mH).
DriverModel ModelFromParameters(double re, double fs, double qms, double qes, double lMillihenry);

// Qes of a model: Qms·Re/Res.
double ElectricalQ(const DriverModel& model);

} // namespace vufelor::sweep
