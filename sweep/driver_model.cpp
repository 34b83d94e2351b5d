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

Complex CreepAtResonance(double creep) {
    // ln(1 + ω0/s) at s = jωs with ω0 = 1.5·ωs: the same number for every driver.
    return 1.0 / (1.0 + creep * std::log(Complex(1.0, -CreepTransition)));
}

Complex MotionalImpedance(const DriverModel& m, double frequency, double massFactor) {
    // The mechanical impedance s·Mms + R0 + 1/(s·C0·X(s)) seen through Bl², written as an
    // admittance s·Cmes + G0 + 1/(s·Lces0·X(s)) with Cmes = Mms/Bl², G0 = R0/Bl², Lces0 = C0·Bl²,
    // and those worked out from Fs, Qms and Res as defined at the resonance: Im Zmech(ωs) = 0
    // fixes Lces0, and G0 is what is left of the loss Rms = Re Zmech(ωs) once the creep's own
    // share is counted. Without creep X = 1, and this is Res ‖ Lces ‖ Cmes.
    const double omegaS = 2 * std::numbers::pi * m.Fs;
    const Complex s(0.0, 2 * std::numbers::pi * frequency);
    const double cmes = m.Qms / (omegaS * m.Res);
    Complex admittance = s * cmes * massFactor;
    if (m.creep == 0.0) {
        admittance += 1 / m.Res + 1.0 / (s * (1 / (omegaS * omegaS * cmes)));
    } else {
        const Complex atResonance = CreepAtResonance(m.creep);
        const double lces0 = atResonance.real() / (omegaS * omegaS * cmes);
        const double g0 = 1 / m.Res - atResonance.imag() / atResonance.real() * omegaS * cmes;
        const Complex x = 1.0 + m.creep * std::log(1.0 + CreepTransition * omegaS / s);
        admittance += g0 + 1.0 / (s * lces0 * x);
    }
    return 1.0 / admittance;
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
