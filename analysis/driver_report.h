#pragma once

#include "analysis/checks.h"
#include "analysis/quantities.h"
#include "analysis/uncertainty.h"
#include "calc/field_access.h"
#include "calc/speaker_record.h"

#include <string>
#include <string_view>
#include <vector>

namespace vufelor::analysis {

// Everything the report says about one driver.
struct DriverReport {
    std::string model; // UTF-8
    // Readings, results as the window shows them (and the Q's by formula where a failed step
    // shows none, see AnalyseShown), derived parameters.
    Values values;
    Values uncertainties;    // standard uncertainties from the readings' resolutions
    Resolutions resolutions; // the ones they came from
    std::vector<Check> checks;
    // The weight's readings were not taken (saved as 0): the values that need the moving mass
    // (NeedsMovingMass) are unknown for that reason alone, the others are all there.
    bool withoutWeight = false;
};

// What every report and refused export says of such a driver.
inline constexpr std::string_view WithoutWeightEnglish =
    "Cms, Mms, Mmd, Vas and what depends on them (Bl, Rms, Kms, eta0, SPL) need a weight "
    "(or box) measurement: these readings have no added weight and no resonance with it.";
inline constexpr std::string_view WithoutWeightRussian =
    "Cms, Mms, Mmd, Vas и зависящие от них Bl, Rms, Kms, η0 и SPL требуют измерения с грузиком "
    "(или в ящике): в этих отсчётах нет ни массы грузика, ни резонанса с ним.";

// Runs both steps as the window does (through its fields, with the given separator, which must
// be the one the steps convert with), derives, propagates and checks.
DriverReport AnalyseDriver(std::string model, const WindowInputs& readings,
                           const Resolutions& resolutions, char32_t separator);

// The same for a driver whose steps have already run: `shown` holds what they show (see
// ShownValues).
DriverReport AnalyseShown(std::string model, const WindowInputs& readings, Values shown,
                          const Resolutions& resolutions);

// A parameter file's bytes read once as "Открыть" reads them, both steps run on a field table
// with a point, and the report of that one run. Throws Failure with the error box's text when the
// file cannot be read.
struct FileRun {
    calc::SpeakerRecord record; // as the steps left it
    calc::FieldTable fields;    // what the window would show
    DriverReport report;
};
FileRun RunParameterFile(std::string_view bytes, const Resolutions& resolutions);

// Only the report of such a run.
DriverReport AnalyseParameterFile(std::string_view bytes, const Resolutions& resolutions);

} // namespace vufelor::analysis
