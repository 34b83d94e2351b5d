#include "analysis/driver_report.h"

#include "analysis/formulas.h"
#include "analysis/window_steps.h"
#include "files/parameter_file.h"

#include <cmath>

namespace vufelor::analysis {

DriverReport AnalyseShown(std::string model, const WindowInputs& readings, Values shown,
                          const Resolutions& resolutions) {
    DriverReport report;
    report.model = std::move(model);
    report.values = shown;
    report.withoutWeight =
        NotMeasured(shown, Quantity::AddedMass) || NotMeasured(shown, Quantity::FsLoaded);
    // The window marks all the lower step's results failed when any one fails, and without a
    // weight Cms always does. The Q's need no weight (nor the diameter), so the report takes
    // them from the readings by the steps' own formulas: a tweeter, which cannot carry a weight,
    // still gets its Q's.
    const Values byFormula = StepsByFormula(readings);
    for (Quantity q : {Quantity::Qms, Quantity::Qes, Quantity::Qts}) {
        if (!std::isfinite(At(report.values, q))) {
            At(report.values, q) = At(byFormula, q);
        }
    }
    DeriveParameters(report.values, ProgramAir);
    report.uncertainties = Uncertainties(readings, resolutions);
    report.resolutions = resolutions;
    // No uncertainty for a value the window does not show.
    for (std::size_t q = 0; q < QuantityCount; ++q) {
        if (!std::isfinite(report.values[q])) {
            report.uncertainties[q] = NAN;
        }
    }
    report.checks = CheckReadings(report.values, report.uncertainties, resolutions);
    return report;
}

DriverReport AnalyseDriver(std::string model, const WindowInputs& readings,
                           const Resolutions& resolutions, char32_t separator) {
    return AnalyseShown(std::move(model), readings, RunWindowSteps(readings, separator),
                        resolutions);
}

FileRun RunParameterFile(std::string_view bytes, const Resolutions& resolutions) {
    const calc::SpeakerRecord opened = files::DecodeParameterFile(bytes);
    const WindowInputs readings = ReadingsOf(opened);
    // Files always use a point; the steps read what "Открыть" put into the fields.
    FileRun run{{}, calc::FieldTable(U'.'), {}};
    run.record = RunBothSteps(opened, run.fields);
    run.report = AnalyseShown(opened.ModelName, readings,
                              ShownValues(readings, run.record, run.fields), resolutions);
    return run;
}

DriverReport AnalyseParameterFile(std::string_view bytes, const Resolutions& resolutions) {
    return RunParameterFile(bytes, resolutions).report;
}

} // namespace vufelor::analysis
