/*
 * Keeps a window's two calculation steps paired and turns them into one driver for reports and
 * exports. Each run method lets the calc step work on the caller's record and fields, then copies
 * the record if the step's first result field carries no failure marker. state() weighs the
 * window's fields against those two copies, and recorded() merges them only when the state is
 * Whole. The resulting RecordedDriver owns its record, so later runs or edits in the window don't
 * alter it.
 */
#include "workflow/window_driver.h"

#include "analysis/window_steps.h"
#include "calc/failure.h"
#include "calc/field_names.h"
#include "calc/steps.h"

#include <array>

namespace vufelor::workflow {
namespace {

using calc::SpeakerRecord;

// What the upper step takes and produces; the lower step's record holds the rest.
constexpr std::array<double SpeakerRecord::*, 9> ElectricalNumbers = {
    &SpeakerRecord::Re,  &SpeakerRecord::Rmax, &SpeakerRecord::Diameter,
    &SpeakerRecord::Z1k, &SpeakerRecord::R0,   &SpeakerRecord::R12,
    &SpeakerRecord::X1k, &SpeakerRecord::Sd,   &SpeakerRecord::L};

// A step that fails marks its result fields, and only then; one of them tells.
bool Failed(const calc::FieldAccess& fields, std::string_view resultField) {
    return fields.text(resultField) == calc::FailureMarker;
}

// A field that the step has just converted, so it converts again.
double TakenNumber(const calc::FieldAccess& fields, std::string_view name) {
    return static_cast<double>(calc::FieldNumber(fields, name));
}

} // namespace

analysis::WindowInputs RecordedDriver::readings() const {
    return analysis::ReadingsOf(record_);
}

analysis::DriverReport RecordedDriver::report(const analysis::Resolutions& resolutions) const {
    const analysis::WindowInputs taken = readings();
    return analysis::AnalyseShown(record_.ModelName, taken,
                                  analysis::ShownValues(taken, record_, {true, true, true}),
                                  resolutions);
}

std::string RecordedDriver::exportFile(const exchange::ExportFormat& format,
                                       const std::string& file, report::CsvStyle csv) const {
    // Takes report()'s default resolutions, so resolutions passed to an earlier report() call have
    // no effect on the exported document.
    const analysis::DriverReport document = report();
    return format.write({record_, document, file, csv}, format.air);
}

void WindowDriver::runElectricalStep(SpeakerRecord& record, calc::FieldAccess& fields) {
    calc::ElectricalStep(record, fields);
    // Dropping the old copy before the check means a failed rerun leaves none, rather than the
    // results of an earlier success.
    electrical_.reset();
    if (!Failed(fields, calc::field::ElectricalResults.front())) {
        electrical_ = record;
    }
}

void WindowDriver::runMechanicalStep(SpeakerRecord& record, calc::FieldAccess& fields) {
    calc::MechanicalStep(record, fields);
    mechanical_.reset();
    if (!Failed(fields, calc::field::MechanicalResults.front())) {
        // F1 and F2 are then set on this copy alone; the caller's record stays as the step left
        // it.
        mechanical_ = record;
        // The step carries F1 and F2 without recording them.
        mechanical_->F1 = TakenNumber(fields, calc::field::F1);
        mechanical_->F2 = TakenNumber(fields, calc::field::F2);
    }
}

DriverState WindowDriver::state(const calc::FieldAccess& windowFields) const {
    switch (analysis::StepStillToRun(windowFields)) {
    case analysis::MissingStep::Electrical:
        return DriverState::ElectricalToRun;
    case analysis::MissingStep::Mechanical:
        return DriverState::MechanicalToRun;
    case analysis::MissingStep::None:
        break;
    }
    // Fields that look complete are not enough: without a copy from a successful run there is
    // nothing to merge, and the comparison below dereferences both.
    if (!electrical_) {
        return DriverState::ElectricalToRun;
    }
    if (!mechanical_) {
        return DriverState::MechanicalToRun;
    }
    // The lower step's formulas take R0 and Sd from the upper one's record, nothing else of it.
    if (mechanical_->R0 != electrical_->R0 || mechanical_->Sd != electrical_->Sd) {
        // The comparison is exact: R0 going from 6.5 to 6.6 ends here, while an upper rerun that
        // changes only L stays Whole.
        return DriverState::MechanicalStale;
    }
    return DriverState::Whole;
}

RecordedDriver WindowDriver::recorded(const calc::FieldAccess& windowFields,
                                      const NotWholeWords& words) const {
    switch (state(windowFields)) {
    case DriverState::ElectricalToRun:
        throw calc::Failure(std::string(words.electrical));
    case DriverState::MechanicalToRun:
        throw calc::Failure(std::string(words.mechanical));
    case DriverState::MechanicalStale:
        throw calc::Failure(std::string(words.stale));
    case DriverState::Whole:
        break;
    }
    // Starts from the lower step's copy because it alone has F1 and F2 as taken.
    SpeakerRecord record = *mechanical_;
    for (double SpeakerRecord::*number : ElectricalNumbers) {
        // The upper step may have run last, so its numbers win: an L changed by that rerun
        // replaces the older one in the lower copy.
        record.*number = (*electrical_).*number;
    }
    // Read now, not when a step ran, so renaming the model needs no rerun.
    record.ModelName = windowFields.text(calc::field::ModelName);
    return RecordedDriver(std::move(record));
}

} // namespace vufelor::workflow
