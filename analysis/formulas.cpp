/*
 * Recomputes what the two steps would give and derives Small's parameters from it, with plain
 * functions that keep no state between calls. StepsByFormula copies the readings into a Values
 * array, adds the step results in dependency order and hands the array to DeriveParameters. That
 * function picks eight numbers out of it for DeriveSmall, which works in SI units and long double,
 * and writes the answers back as doubles. Failures travel as NaN instead of exceptions, so one bad
 * reading spoils just the quantities that depend on it.
 */
#include "analysis/formulas.h"

#include "analysis/air.h"
#include "calc/checked_arithmetic.h"
#include "calc/step_formulas.h"

#include <cmath>

namespace vufelor::analysis {
namespace {

using Q = Quantity;

// A formula's value as the record would hold it, rounded to a double; NaN where the step
// would fail.
template <class Formula> double Recorded(Formula formula) {
    // An ArithmeticFailure stops here, so the formulas after a failed one still run; an exception
    // of another type would pass through to the caller.
    try {
        return static_cast<double>(formula());
    } catch (const calc::ArithmeticFailure&) {
        return NAN;
    }
}

} // namespace

Values StepsByFormula(const WindowInputs& readings) {
    Values v = NoValues();
    for (std::size_t i = 0; i < ReadingCount; ++i) {
        v[i] = readings[i];
    }
    const double re = At(v, Q::Re);
    const double fs = At(v, Q::Fs);
    const double loaded = At(v, Q::FsLoaded);
    const double mass = At(v, Q::AddedMass);

    // r0 and x1k have no Quantity of their own and stay local. r0 feeds R12 and the three Q's, x1k
    // feeds L.
    const double r0 = Recorded([&] { return calc::formula::R0(At(v, Q::Rmax), re); });
    At(v, Q::R12) = Recorded([&] { return calc::formula::R12(r0, re); });
    const double sd = Recorded([&] { return calc::formula::Sd(At(v, Q::Diameter)); });
    const double x1k = Recorded([&] { return calc::formula::X1k(At(v, Q::Z1k), re); });
    At(v, Q::Sd) = sd;
    At(v, Q::L) = Recorded([&] { return calc::formula::L(x1k); });

    // The local qms is the value already rounded to a double, and Qes and Qts start from it, so it
    // has to come first.
    const double qms =
        Recorded([&] { return calc::formula::Qms(r0, fs, At(v, Q::F1), At(v, Q::F2)); });
    At(v, Q::Qms) = qms;
    At(v, Q::Qes) = Recorded([&] { return calc::formula::Qes(qms, r0); });
    At(v, Q::Qts) = Recorded([&] { return calc::formula::Qts(qms, r0); });
    At(v, Q::Cms) = Recorded([&] { return calc::formula::Cms(fs, loaded, mass); });
    const double mms = Recorded([&] { return calc::formula::Mms(fs, loaded, mass); });
    At(v, Q::Mms) = mms;
    // Mmd and Vas both need Sd and Mms, so a failed Mms reaches them and, through Vas, the
    // efficiency and the sensitivities.
    At(v, Q::Mmd) = Recorded([&] { return calc::formula::Mmd(mms, sd); });
    At(v, Q::Vas) = Recorded([&] { return calc::formula::Vas(sd, fs, mms); });

    // Must follow the assignments above: it reads Qms, Qes, Cms, Mms and Vas back out of v.
    DeriveParameters(v, ProgramAir);
    // This sweep also covers the readings and step results, which DeriveParameters leaves alone.
    // An infinite reading becomes NaN here, and Uncertainties then reports no uncertainty for it.
    for (double& value : v) {
        if (!std::isfinite(value)) {
            value = NAN;
        }
    }
    return v;
}

SmallParameters DeriveSmall(const SmallInputs& in, const Air& air) {
    const long double re = in.re;
    const long double fs = in.fs;
    const long double mms = in.mms / 1000.0L; // kg
    const long double vas = in.vas / 1000.0L; // m³
    // Example for Bl: Fs 30 Hz, Mms 20 g, Re 6 ohm and Qes 0.4 give 188.5 · 0.02 · 6 / 0.4 = 56.5,
    // whose root is about 7.5 T·m.
    const long double twoPiFs = 2.0L * Pi * fs;

    SmallParameters p{};
    // Small, "Direct-radiator loudspeaker system analysis", JAES 1972: Bl² = ωs·Mms·Re/Qes,
    // Rms = ωs·Mms/Qms, Res = Re·Qms/Qes (here from the readings: Rmax − Re).
    p.bl = std::sqrt(twoPiFs * mms * re / in.qes);
    p.rms = twoPiFs * mms / in.qms;
    p.res = static_cast<long double>(in.rmax) - re;
    p.kms = 1.0L / static_cast<long double>(in.cms);
    // Small: EBP = Fs/Qes; η0 = 4π²·Fs³·Vas/(c³·Qes).
    p.ebp = fs / in.qes;
    const long double c = air.speedOfSound;
    // Vas is in m³ here, not litres. With Fs 30 Hz, Vas 100 L, Qes 0.4 and c 343 m/s this gives
    // about 0.0066, a fraction and not per cent.
    p.eta0 = 4.0L * Pi * Pi * fs * fs * fs * vas / (c * c * c * in.qes);
    // 1 W radiated into half space: p² = ρc·η0·1 W / (2π·(1 m)²).
    const long double rhoC = air.density * c;
    // The argument is a ratio of squared pressures, hence the factor 10 and not 20. A zero
    // efficiency gives minus infinity, which DeriveParameters turns into NaN.
    p.spl1W =
        10.0L * std::log10(rhoC * p.eta0 / (2.0L * Pi * ReferencePressure * ReferencePressure));
    // 2.83 V across Re gives 2.83²/Re watts.
    p.spl2V83 = p.spl1W + 10.0L * std::log10(2.83L * 2.83L / re);
    return p;
}

void DeriveParameters(Values& v, const Air& air) {
    // The braces fill SmallInputs by position, so this order must follow the struct's. With Cms,
    // Mms and Vas unknown, Res and EBP still come out, since they use just Re, Rmax, Fs and Qes.
    const SmallParameters p =
        DeriveSmall({At(v, Q::Re), At(v, Q::Rmax), At(v, Q::Fs), At(v, Q::Qms), At(v, Q::Qes),
                     At(v, Q::Cms), At(v, Q::Mms), At(v, Q::Vas)},
                    air);
    At(v, Q::Bl) = static_cast<double>(p.bl);
    At(v, Q::Rms) = static_cast<double>(p.rms);
    At(v, Q::Res) = static_cast<double>(p.res);
    At(v, Q::Kms) = static_cast<double>(p.kms);
    At(v, Q::EBP) = static_cast<double>(p.ebp);
    // Scaled here and not in DeriveSmall, because the sensitivity formula there needs the plain
    // fraction.
    At(v, Q::Eta0) = static_cast<double>(100.0L * p.eta0); // per cent
    At(v, Q::Spl1W) = static_cast<double>(p.spl1W);
    At(v, Q::Spl2V83) = static_cast<double>(p.spl2V83);
    // Relies on Bl being the first derived quantity in the enum and on nothing but derived ones
    // following it; a reading or result placed after it would be swept too.
    for (std::size_t i = static_cast<std::size_t>(Q::Bl); i < QuantityCount; ++i) {
        if (!std::isfinite(v[i])) {
            v[i] = NAN;
        }
    }
}

} // namespace vufelor::analysis
