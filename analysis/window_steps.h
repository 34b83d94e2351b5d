#pragma once

#include "analysis/quantities.h"
#include "calc/field_access.h"
#include "calc/speaker_record.h"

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

// The same, told which results are on show instead of reading it from the fields: R12's label,
// the electrical step's results, the mechanical step's.
struct ShownResults {
    bool r12 = false;
    bool electrical = false;
    bool mechanical = false;
};
Values ShownValues(const WindowInputs& readings, const calc::SpeakerRecord& record,
                   const ShownResults& shown);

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

} // namespace vufelor::analysis
