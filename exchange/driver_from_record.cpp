#include "exchange/exported_driver.h"

#include "exchange/export_refused.h"

#include <cmath>
#include <numbers>

namespace vufelor {
namespace {

constexpr long double Pi = std::numbers::pi_v<long double>;
constexpr long double ReferencePressure = 20e-6L; // Pa, 0 dB SPL

// A value that the formats can hold: finite as a double.
double Checked(long double value, const char* quantity) {
    const double rounded = static_cast<double>(value);
    if (!std::isfinite(rounded))
        throw ExportRefused(ExportRefused::Reason::NotComputable, quantity);
    return rounded;
}

} // namespace

// The derived values follow R. H. Small, "Direct-Radiator Loudspeaker System Analysis", JAES 20
// (1972): Qes = 2π·Fs·Mms·Re/Bl², Qms = 2π·Fs·Mms/Rms, η0 = 4π²·Fs³·Vas/(c³·Qes). The sensitivity
// is the sound power η0·P radiated into half space: p² = ρc·η0·P/(2π·r²) at r = 1 m.
ExportedDriver DriverFromRecord(const SpeakerRecord& record) {
    ExportedDriver driver;
    driver.Model = record.ModelName;
    driver.Fs = record.Fs;
    driver.Re = record.Re;
    driver.Qms = record.Qms;
    driver.Qes = record.Qes;
    driver.Qts = record.Qts;
    driver.Sd = record.Sd;
    driver.Cms = record.Cms;
    driver.Le = Checked(record.L / 1000.0L, "Le");
    driver.Mms = Checked(record.Mms / 1000.0L, "Mms");
    driver.Vas = Checked(record.Vas / 1000.0L, "Vas");

    const long double fs = driver.Fs;
    const long double mms = driver.Mms;
    driver.Bl = Checked(std::sqrt(2 * Pi * fs * mms * driver.Re / driver.Qes), "Bl");
    driver.Rms = Checked(2 * Pi * fs * mms / driver.Qms, "Rms");
    driver.Dd = Checked(std::sqrt(4 * driver.Sd / Pi), "Dd");
    driver.Ebp = Checked(fs / driver.Qes, "EBP");

    const long double c = SpeedOfSound;
    const long double eta0 = 4 * Pi * Pi * fs * fs * fs * driver.Vas / (c * c * c * driver.Qes);
    driver.Eta0 = Checked(eta0, "η0");
    const long double intensityRatio =
        AirDensity * c * eta0 / (2 * Pi * ReferencePressure * ReferencePressure);
    driver.Spl1W = Checked(10 * std::log10(intensityRatio), "SPL");
    driver.Spl2V83 = Checked(driver.Spl1W + 10 * std::log10(2.83L * 2.83L / driver.Re), "SPL");
    return driver;
}

} // namespace vufelor
