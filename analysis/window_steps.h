#pragma once

#include "analysis/quantities.h"
#include "calc/field_access.h"
#include "calc/speaker_record.h"

#include <limits>
#include <string>
#include <string_view>

namespace vufelor::analysis {

// The nine readings of a record, in the parameter file's order, and a record holding them.
WindowInputs ReadingsOf(const calc::SpeakerRecord& record);
calc::SpeakerRecord InputsOf(std::string model, const WindowInputs& readings);

// The window after "Открыть" and both "Ok" buttons: the model name and the inputs go into the
// fields as "Открыть" shows them, then the electrical and the mechanical step run on a fresh
// record. The fields show the results, or "ERROR!" where a step failed.
calc::SpeakerRecord RunBothSteps(const calc::SpeakerRecord& inputs, calc::FieldAccess& fields);

// What such a run shows: the readings, and the results whose fields show a number; NaN for an
// infinite reading (a file can hold one) and for each result field that shows the failure
// marker. The derived parameters are left unknown.
Values ShownValues(const WindowInputs& readings, const calc::SpeakerRecord& record,
                   const calc::FieldAccess& fields);

// Both steps on a field table with the given separator, as above: the values they show.
Values RunWindowSteps(const WindowInputs& readings, char32_t separator);

// Which step the window still has to run before its results are whole.
enum class MissingStep { None, Electrical, Mechanical };
MissingStep StepStillToRun(const calc::FieldAccess& windowFields);

// Throws Failure with the caller's words for the step that still has to run before the results
// are whole; returns when both have run.
struct RunStepsFirst {
    std::string_view electrical;
    std::string_view mechanical;
};
void RequireBothSteps(const calc::FieldAccess& windowFields, const RunStepsFirst& words);

// F1 and F2 as the mechanical step took them from their fields, read right after it ran: the
// record keeps neither until a save, and the window's reports and exports are all computed from
// the readings that its results came from. NaN for one that does not convert.
struct StepFrequencies {
    double f1 = std::numeric_limits<double>::quiet_NaN();
    double f2 = std::numeric_limits<double>::quiet_NaN();
};
StepFrequencies FrequenciesOfStep(const calc::FieldAccess& windowFields);

// The window's readings: the seven others as its steps recorded them, F1 and F2 as above.
WindowInputs WindowReadings(const calc::SpeakerRecord& record, const StepFrequencies& frequencies);

// The model name in the window's field.
std::string WindowModelName(const calc::FieldAccess& windowFields);

} // namespace vufelor::analysis
