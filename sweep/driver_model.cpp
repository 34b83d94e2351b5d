#include "sweep/driver_model.h"

#include <cmath>
#include <numbers>

namespace vufelor::sweep {

std::complex<double> CoilReactance(const DriverModel& m, double frequency) {
    const double omega = 2 * std::numbers::pi * frequency;
    if (m.LeExponent == 1.0)
        return {0.0, omega * m.Le};
    // (jω)^n = ω^n·e^(jnπ/2)
    return m.Le * std::pow(omega, m.LeExponent) *
           std::polar(1.0, m.LeExponent * std::numbers::pi / 2);
}

std::complex<double> Impedance(const DriverModel& m, double frequency) {
    // The motional branch: Res ‖ Lces ‖ Cmes written through its Q and resonance.
    const double detuning = frequency / m.Fs - m.Fs / frequency;
    const std::complex<double> motional = m.Res / std::complex<double>(1.0, m.Qms * detuning);
    return m.Re + CoilReactance(m, frequency) + motional;
}

DriverModel ModelFromParameters(double re, double fs, double qms, double qes, double lMillihenry) {
    return DriverModel{re, lMillihenry / 1000.0, re * qms / qes, qms, fs};
}

double ElectricalQ(const DriverModel& m) {
    return m.Qms * m.Re / m.Res;
}

} // namespace vufelor::sweep
