#pragma once

#include "sweep/curve.h"

#include <complex>

namespace vufelor::sweep {

// How the voice coil's impedance is written, from the simplest on.
enum class CoilKind {
    Plain, // jω·Le: an ideal inductance
    Leach, // Le·(jω)^LeExponent: Leach's lossy inductance, one power law over the whole band
    LR2, // jω·Le + (R2 ‖ jω·L2): eddy currents as one extra inductance shunted by a resistance
    Semi, // jω·Le + (R2 ‖ jω·L2 ‖ K·√(jω)): Thorborg–Futtrup's semi-inductance
    // The semi-inductance and, in series, one more eddy-current section R3 ‖ jω·L3: a real
    // coil's losses rise as √f over a band only, which the √(jω) element alone stretches over
    // the whole curve.
    SemiLR3,
};

// Which elements a coil kind has, beside Le: the one place that says so.
constexpr bool HasSection2(CoilKind coil) { // R2 and L2
    return coil == CoilKind::LR2 || coil == CoilKind::Semi || coil == CoilKind::SemiLR3;
}
constexpr bool HasSemiInductance(CoilKind coil) { // K
    return coil == CoilKind::Semi || coil == CoilKind::SemiLR3;
}
constexpr bool HasSection3(CoilKind coil) { // R3 and L3
    return coil == CoilKind::SemiLR3;
}

// The electrical impedance of a driver near its resonance: the voice coil's resistance Re and
// the coil's impedance (CoilKind) in series with the motional impedance, a parallel resonance of
// Res at Fs with mechanical Q Qms (Res = Re·Qms/Qes).
//
// With creep, the suspension's compliance follows Knudsen and Jensen's
// Cms(ω) = Cms·(1 − creep·log10(jω/ωs)): softer at low frequencies and lossy.
struct DriverModel {
    double Re = 0.0;  // ohm
    double Le = 0.0;  // henry (H·s^(LeExponent-1) for Leach)
    double Res = 0.0; // ohm
    double Qms = 0.0;
    double Fs = 0.0;         // Hz
    double LeExponent = 1.0; // Leach only
    CoilKind coil = CoilKind::Plain;
    double R2 = 0.0; // ohm, HasSection2
    double L2 = 0.0; // henry, HasSection2
    double K = 0.0;  // ohm·s^½, HasSemiInductance: the √(jω) element
    double R3 = 0.0; // ohm, HasSection3
    double L3 = 0.0; // henry, HasSection3
    double creep = 0.0;
};

// Z(f) of the model; f > 0. massFactor > 1 is the driver with added weight: (Mms + m)/Mms.
std::complex<double> Impedance(const DriverModel& model, double frequency, double massFactor = 1.0);

// The coil's part alone, all of Z except Re and the motional branch.
std::complex<double> CoilReactance(const DriverModel& model, double frequency);

// The model at a curve's frequencies, |Z| and its phase: what the curve would be, were the model
// the driver and the measurement perfect.
Curve SampleModel(const DriverModel& model, const Curve& at);
// The motional branch alone.
std::complex<double> MotionalImpedance(const DriverModel& model, double frequency,
                                       double massFactor = 1.0);

// The model from the hand-measured parameters as the window gives them (L in mH).
DriverModel ModelFromParameters(double re, double fs, double qms, double qes, double lMillihenry);

// Qes of a model: Qms·Re/Res.
double ElectricalQ(const DriverModel& model);

// The inductance a datasheet would give for the coil: its reactance at 1 kHz over ω, in mH.
double InductanceAt1kHzMillihenry(const DriverModel& model);

} // namespace vufelor::sweep
