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
    std::string model;    // UTF-8
    Values values;        // readings, results as the window shows them, derived parameters
    Values uncertainties; // standard uncertainties from the readings' resolutions
    std::vector<Check> checks;
};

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
