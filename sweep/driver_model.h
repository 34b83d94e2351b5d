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
// the coil's impedance (CoilKind) in series with the motional impedance Bl²/Zmech.
//
// The suspension creeps (Knudsen and Jensen's LOG model with a transition): its compliance is
// C0·X(s), X(s) = 1 + creep·ln(1 + ω0/s), ω0 = CreepTransition·ωs, so that
// Zmech(s) = s·Mms + R0 + 1/(s·C0·X(s)): softer and lossier the lower the frequency. The
// driver's parameters are those at its resonance, where Im Zmech(ωs) = 0: Fs there,
// Rms = Re Zmech(ωs) (R0 and the creep's own loss), Qms = ωs·Mms/Rms, Qes = ωs·Mms·Re/Bl², and
// Res = Bl²/Rms = Re·Qms/Qes. A weight on the cone changes Mms alone.
inline constexpr double CreepTransition = 1.5;

struct DriverModel {
    double Re = 0.0;  // ohm
    double Le = 0.0;  // henry (H·s^(LeExponent-1) for Leach)
    double Res = 0.0; // ohm
    double Qms = 0.0;
    double Fs = 0.0;         // Hz
    double LeExponent = 1.0; // Leach only
    CoilKind coil = CoilKind::Plain;
    double R2 = 0.0;    // ohm, HasSection2
    double L2 = 0.0;    // henry, HasSection2
    double K = 0.0;     // ohm·s^½, HasSemiInductance: the √(jω) element
    double R3 = 0.0;    // ohm, HasSection3
    double L3 = 0.0;    // henry, HasSection3
    double creep = 0.0; // the creep's β; 0 for a suspension without creep
};

// 1/X(jωs): its real part sets the compliance C0 against 1/(ωs²·Mms), its imaginary part the
// creep's share of the loss at the resonance.
std::complex<double> CreepAtResonance(double creep);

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
