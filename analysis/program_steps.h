#pragma once

#include "analysis/quantities.h"
#include "calc/field_access.h"
#include "calc/speaker_record.h"

#include <string>

namespace vufelor::analysis {

// The readings in the window's fields, as "Открыть" fills them: each number through the field
// conversion with the fields' separator.
void FillReadingFields(FieldAccess& fields, const Readings& readings);

// Runs the electrical and then the mechanical step on a fresh record over a field table filled
// as above, as the window does after "Открыть" and its two "Ok": the readings and the results
// that the window would show, NaN for an infinite reading (a file can hold one) and for each
// result field that shows the failure marker. The derived parameters are left unknown.
Values RunProgramSteps(const Readings& readings, char32_t separator);

// Which step the window still has to run before its results are whole.
enum class MissingStep { None, Electrical, Mechanical };
MissingStep StepStillToRun(const FieldAccess& windowFields);

// The window's readings: the eight that its steps recorded, F1 and F2 from their fields (which
// only a save records). Throws Failure when F1 or F2 does not convert.
Readings WindowReadings(const SpeakerRecord& record, const FieldAccess& windowFields);

// The model name in the window's field.
std::string WindowModelName(const FieldAccess& windowFields);

} // namespace vufelor::analysis
