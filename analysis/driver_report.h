#pragma once

#include "analysis/checks.h"
#include "analysis/quantities.h"
#include "analysis/uncertainty.h"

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
DriverReport AnalyseDriver(std::string model, const Readings& readings,
                           const Resolutions& resolutions, char32_t separator);

// The same for a parameter file's bytes, read as "Открыть" reads them. Throws Failure with the
// error box's text when the file cannot be read.
DriverReport AnalyseParameterFile(std::string_view bytes, const Resolutions& resolutions);

} // namespace vufelor::analysis
