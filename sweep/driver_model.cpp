#include "sweep/driver_model.h"

#include <cmath>
#include <numbers>

namespace vufelor::sweep {

using Complex = std::complex<double>;

Complex CoilReactance(const DriverModel& m, double frequency) {
    const double omega = 2 * std::numbers::pi * frequency;
    const Complex s(0.0, omega);
    switch (m.coil) {
    case CoilKind::Plain:
        return s * m.Le;
    case CoilKind::Leach:
        // (jω)^n = ω^n·e^(jnπ/2)
        return m.Le * std::pow(omega, m.LeExponent) *
               std::polar(1.0, m.LeExponent * std::numbers::pi / 2);
    case CoilKind::LR2:
        return s * m.Le + s * m.L2 * m.R2 / (m.R2 + s * m.L2);
    case CoilKind::Semi:
    case CoilKind::SemiLR3: {
        const Complex admittance = 1.0 / m.R2 + 1.0 / (s * m.L2) + 1.0 / (m.K * std::sqrt(s));
        Complex z = s * m.Le + 1.0 / admittance;
        if (HasSection3(m.coil)) {
            z += s * m.L3 * m.R3 / (m.R3 + s * m.L3);
        }
        return z;
    }
    }
    return {};
}

Complex MotionalImpedance(const DriverModel& m, double frequency, double massFactor) {
    // Res ‖ Lces ‖ Cmes, written through Qms and the resonance: Cmes = Qms/(ωs·Res),
    // Lces = Res/(ωs·Qms). The added weight scales Cmes (the mass), creep Lces (the compliance).
    const double omegaS = 2 * std::numbers::pi * m.Fs;
    const double omega = 2 * std::numbers::pi * frequency;
    const Complex s(0.0, omega);
    const double cmes = m.Qms / (omegaS * m.Res) * massFactor;
    Complex lces = m.Res / (omegaS * m.Qms);
    if (m.creep != 0.0) {
        lces *= 1.0 - m.creep * std::log10(s / omegaS);
    }
    return 1.0 / (1 / m.Res + 1.0 / (s * lces) + s * cmes);
}

Complex Impedance(const DriverModel& m, double frequency, double massFactor) {
    return m.Re + CoilReactance(m, frequency) + MotionalImpedance(m, frequency, massFactor);
}

Curve SampleModel(const DriverModel& model, const Curve& at) {
    Curve sampled;
    sampled.hasPhase = at.hasPhase;
    for (const CurvePoint& p : at.points) {
        const Complex z = Impedance(model, p.frequency);
        sampled.points.push_back({p.frequency, std::abs(z), std::arg(z) * 180 / std::numbers::pi});
    }
    return sampled;
}

DriverModel ModelFromParameters(double re, double fs, double qms, double qes, double lMillihenry) {
    DriverModel model;
    model.Re = re;
    model.Le = lMillihenry / 1000.0;
    model.Res = re * qms / qes;
    model.Qms = qms;
    model.Fs = fs;
    return model;
}

double ElectricalQ(const DriverModel& m) {
    return m.Qms * m.Re / m.Res;
}

double InductanceAt1kHzMillihenry(const DriverModel& model) {
    return 1000 * CoilReactance(model, 1000.0).imag() / (2 * std::numbers::pi * 1000.0);
}

} // namespace vufelor::sweep
