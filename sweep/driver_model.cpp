#include "sweep/driver_model.h"

#include <numbers>

namespace vufelor::sweep {

std::complex<double> Impedance(const DriverModel& m, double frequency) {
    const double omega = 2 * std::numbers::pi * frequency;
    const std::complex<double> coil(m.Re, omega * m.Le);
    // The motional branch: Res ‖ Lces ‖ Cmes written through its Q and resonance.
    const double detuning = frequency / m.Fs - m.Fs / frequency;
    const std::complex<double> motional = m.Res / std::complex<double>(1.0, m.Qms * detuning);
    return coil + motional;
}

DriverModel ModelFromParameters(double re, double fs, double qms, double qes, double lMillihenry) {
    return DriverModel{re, lMillihenry / 1000.0, re * qms / qes, qms, fs};
}

} // namespace vufelor::sweep
