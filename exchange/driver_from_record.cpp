/*
 * Turns a calculated record into the SI values that the driver file writers share. Results already
 * in SI units are copied, others are scaled, and the rest are derived by DeriveSmall in the air
 * the caller chose. The first scaled or derived value that is not finite ends the export with
 * ExportRefused.
 */
#include "exchange/exported_driver.h"

#include "analysis/formulas.h"
#include "exchange/export_refused.h"

#include <cmath>

namespace vufelor::exchange {
namespace {

// A value that the formats can hold: finite as a double.
double Checked(long double value, const char* quantity) {
    // Tested after narrowing, since a finite long double can be too large for a double.
    const double rounded = static_cast<double>(value);
    if (!std::isfinite(rounded)) {
        throw ExportRefused(ExportRefused::Reason::NotComputable, quantity);
    }
    return rounded;
}

} // namespace

ExportedDriver DriverFromRecord(const calc::SpeakerRecord& record, const analysis::Air& air) {
    ExportedDriver driver;
    driver.Model = record.ModelName;
    driver.Fs = record.Fs;
    driver.Re = record.Re;
    driver.Qms = record.Qms;
    driver.Qes = record.Qes;
    driver.Qts = record.Qts;
    driver.Sd = record.Sd;
    driver.Cms = record.Cms;
    // From thousandths and litres to SI: a mass of 25 g becomes 0.025 kg.
    driver.Le = Checked(record.L / 1000.0L, "Le");
    driver.Mms = Checked(record.Mms / 1000.0L, "Mms");
    driver.Vas = Checked(record.Vas / 1000.0L, "Vas");
    driver.air = air;

    // Takes the record's own values, not the scaled ones above.
    const analysis::SmallParameters derived =
        analysis::DeriveSmall({record.Re, record.Rmax, record.Fs, record.Qms, record.Qes,
                               record.Cms, record.Mms, record.Vas},
                              air);
    driver.Bl = Checked(derived.bl, "Bl");
    driver.Rms = Checked(derived.rms, "Rms");
    // From Sd = π·Dd²/4: 0.0133 m² gives about 0.130 m.
    driver.Dd = Checked(std::sqrt(4 * driver.Sd / analysis::Pi), "Dd");
    driver.Ebp = Checked(derived.ebp, "EBP");
    driver.Eta0 = Checked(derived.eta0, "η0");
    driver.Spl1W = Checked(derived.spl1W, "SPL");
    driver.Spl2V83 = Checked(derived.spl2V83, "SPL");
    return driver;
}

} // namespace vufelor::exchange
