#include "analysis/formulas.h"

#include "analysis/air.h"

#include <cmath>

namespace vufelor::analysis {
namespace {

using Q = Quantity;

// A value as the record would hold it: rounded to a double.
double Recorded(long double value) {
    return static_cast<double>(value);
}

} // namespace

Values ProgramFormulas(const Readings& readings) {
    Values v = NoValues();
    for (std::size_t i = 0; i < ReadingCount; ++i)
        v[i] = readings[i];

    // The electrical step: its π is 3.14 and its 2π·1000 is 6280.
    const long double re = At(v, Q::Re);
    const long double rmax = At(v, Q::Rmax);
    const double r0 = Recorded(rmax / re);
    At(v, Q::R12) = Recorded(std::sqrt(static_cast<long double>(r0)) * re);
    const long double radius = At(v, Q::Diameter) / 2.0L;
    const double sd = Recorded(radius * radius * 3.14L);
    const long double z1k = At(v, Q::Z1k);
    const double x1k = Recorded(std::sqrt(z1k * z1k - re * re));
    At(v, Q::Sd) = sd;
    At(v, Q::L) = Recorded(1000.0L * x1k / 6280.0L);

    // The mechanical step: 6.28 for 2π in Cms, 6.283 in Vas, 575 g of air per m^1.5 of Sd.
    const long double fs = At(v, Q::Fs);
    const long double dF = static_cast<long double>(At(v, Q::F2)) - At(v, Q::F1);
    const double qms = Recorded(std::sqrt(static_cast<long double>(r0)) * fs / dF);
    const double qes = Recorded(qms / (r0 - 1.0L));
    At(v, Q::Qms) = qms;
    At(v, Q::Qes) = qes;
    At(v, Q::Qts) = Recorded(qms / static_cast<long double>(r0));
    const long double loaded = At(v, Q::FsLoaded);
    const long double mass = At(v, Q::AddedMass);
    const long double k = 1.0L / (6.28L * 6.28L * mass / 1000.0L);
    At(v, Q::Cms) = Recorded((fs + loaded) * (fs - loaded) / ((fs * loaded) * (fs * loaded)) * k);
    const long double ratio = fs / loaded;
    const double mms = Recorded(mass / (ratio * ratio - 1.0L));
    At(v, Q::Mms) = mms;
    At(v, Q::Mmd) =
        Recorded(mms - 575.0L * std::exp(1.5L * std::log(static_cast<long double>(sd))));
    const long double omega = 6.283L * fs;
    At(v, Q::Vas) = Recorded(static_cast<long double>(sd) * sd * 1.42e8L /
                             (omega * omega * (static_cast<long double>(mms) * 0.001L)));

    DeriveParameters(v);
    for (double& value : v) {
        if (!std::isfinite(value))
            value = NAN;
    }
    return v;
}

void DeriveParameters(Values& v) {
    const long double re = At(v, Q::Re);
    const long double fs = At(v, Q::Fs);
    const long double qms = At(v, Q::Qms);
    const long double qes = At(v, Q::Qes);
    const long double mms = At(v, Q::Mms) / 1000.0L; // kg
    const long double vas = At(v, Q::Vas) / 1000.0L; // m³
    const long double twoPiFs = 2.0L * Pi * fs;

    // Small, "Direct-radiator loudspeaker system analysis", JAES 1972: Bl² = ωs·Mms·Re/Qes,
    // Rms = ωs·Mms/Qms, Res = Re·Qms/Qes (here from the readings: Rmax − Re).
    At(v, Q::Bl) = static_cast<double>(std::sqrt(twoPiFs * mms * re / qes));
    At(v, Q::Rms) = static_cast<double>(twoPiFs * mms / qms);
    At(v, Q::Res) = static_cast<double>(static_cast<long double>(At(v, Q::Rmax)) - re);
    At(v, Q::Kms) = static_cast<double>(1.0L / static_cast<long double>(At(v, Q::Cms)));
    // Small: EBP = Fs/Qes; η0 = 4π²·Fs³·Vas/(c³·Qes), here in per cent.
    At(v, Q::EBP) = static_cast<double>(fs / qes);
    const long double c = SpeedOfSound;
    const long double eta0 = 4.0L * Pi * Pi * fs * fs * fs * vas / (c * c * c * qes);
    At(v, Q::Eta0) = static_cast<double>(100.0L * eta0);
    // 1 W radiated into half space: p² = ρc·η0·1 W / (2π·(1 m)²).
    const long double rhoC = AirDensity * c;
    const long double spl =
        10.0L * std::log10(rhoC * eta0 / (2.0L * Pi * ReferencePressure * ReferencePressure));
    At(v, Q::Spl1W) = static_cast<double>(spl);
    // 2.83 V across Re gives 2.83²/Re watts.
    At(v, Q::Spl2V83) = static_cast<double>(spl + 10.0L * std::log10(2.83L * 2.83L / re));
    for (std::size_t i = static_cast<std::size_t>(Q::Bl); i < QuantityCount; ++i) {
        if (!std::isfinite(v[i]))
            v[i] = NAN;
    }
}

} // namespace vufelor::analysis
