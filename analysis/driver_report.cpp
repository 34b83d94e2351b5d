#include "analysis/driver_report.h"

#include "analysis/formulas.h"
#include "analysis/program_steps.h"
#include "files/parameter_file.h"

#include <cmath>

namespace vufelor::analysis {

DriverReport AnalyseDriver(std::string model, const Readings& readings,
                           const Resolutions& resolutions, char32_t separator) {
    DriverReport report;
    report.model = std::move(model);
    report.values = RunProgramSteps(readings, separator);
    DeriveParameters(report.values);
    report.uncertainties = Uncertainties(readings, resolutions);
    // No uncertainty for a value the window does not show.
    for (std::size_t q = 0; q < QuantityCount; ++q) {
        if (!std::isfinite(report.values[q]))
            report.uncertainties[q] = NAN;
    }
    report.checks = CheckReadings(report.values, report.uncertainties, resolutions);
    return report;
}

DriverReport AnalyseParameterFile(std::string_view bytes, const Resolutions& resolutions) {
    const SpeakerRecord in = DecodeParameterFile(bytes);
    const Readings readings = {in.Re, in.Fs, in.Rmax,      in.Diameter, in.Z1k,
                               in.F1, in.F2, in.AddedMass, in.FsLoaded};
    // Files always use a point; the window's steps read what "Открыть" put into the fields.
    return AnalyseDriver(in.ModelName, readings, resolutions, U'.');
}

} // namespace vufelor::analysis
