#pragma once

#include "analysis/driver_report.h"
#include "analysis/quantities.h"
#include "calc/field_access.h"
#include "calc/speaker_record.h"
#include "exchange/export_formats.h"
#include "report/report_writers.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vufelor::workflow {

// The driver of a window whose two steps have both run and still belong together: the readings
// each step took and the results it produced, exactly as the window shows them. The window's
// report and exports are built from this alone, so they can never show a number the window does
// not.
class RecordedDriver {
public:
    // The record as both steps left it, with F1 and F2 as the lower step took them and the model
    // name that the documents carry.
    explicit RecordedDriver(calc::SpeakerRecord record) : record_(std::move(record)) {}

    const calc::SpeakerRecord& record() const { return record_; }
    // The nine readings, in the parameter file's order.
    analysis::WindowInputs readings() const;

    // The report of this driver: the readings, the results as recorded, what they give beyond
    // the window, the uncertainties and the checks.
    analysis::DriverReport
    report(const analysis::Resolutions& resolutions = analysis::DefaultResolutions()) const;

    // The bytes of an export file in the given format; `file` is what a report document names as
    // its file. Throws ExportRefused as the format's writer does.
    std::string exportFile(const exchange::ExportFormat& format, const std::string& file,
                           report::CsvStyle csv) const;

private:
    calc::SpeakerRecord record_;
};

// Whether the window's results make one driver.
enum class DriverState {
    Whole,
    ElectricalToRun, // the upper step has not run, or failed, or its results were cleared
    MechanicalToRun, // the same for the lower step
    // The upper step ran again after the lower one and changed R0 or Sd, which the lower step's
    // results were computed from: those results belong to readings the window no longer shows.
    MechanicalStale,
};

// What to tell the user for each state other than Whole; the front end's own words.
struct NotWholeWords {
    std::string_view electrical;
    std::string_view mechanical;
    std::string_view stale;
};

// The window's two steps, run on its record and fields, and what each of them recorded. The
// record keeps changing after a step ("Открыть" records new readings, a save records F1 and
// F2), so the steps' own results are kept here as they were when the steps ran.
class WindowDriver {
public:
    // The upper "Ok": calc::ElectricalStep, then what it took and produced is kept, or nothing
    // when it failed.
    void runElectricalStep(calc::SpeakerRecord& record, calc::FieldAccess& fields);
    // The lower "Ok": calc::MechanicalStep, likewise; F1 and F2, which the record does not keep,
    // as the step read them from their fields.
    void runMechanicalStep(calc::SpeakerRecord& record, calc::FieldAccess& fields);

    // The state of the window's results: the fields first (a result field cleared or marked
    // failed means its step has to run), then what the steps recorded.
    DriverState state(const calc::FieldAccess& windowFields) const;

    // The driver for the window's report and exports, under the model name its field shows.
    // Throws Failure with the words for the state when that is not Whole.
    RecordedDriver recorded(const calc::FieldAccess& windowFields,
                            const NotWholeWords& words) const;

private:
    // The record right after the last run of each step, when that run succeeded. The lower
    // step's holds F1 and F2 as it took them.
    std::optional<calc::SpeakerRecord> electrical_;
    std::optional<calc::SpeakerRecord> mechanical_;
};

} // namespace vufelor::workflow
