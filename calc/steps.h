#pragma once

#include "calc/field_access.h"
#include "calc/speaker_record.h"

#include <string_view>

namespace vufelor::calc {

// Shown in a step's result fields when the step fails.
inline constexpr std::string_view FailureMarker = "ERROR!";

// Reads the fields Re, Rmax, Diameter and Z1k; records Re, Rmax, R0, R12, Diameter, Sd, Z1k,
// X1k and L; shows R12, Sd and L. Never throws.
void ElectricalStep(SpeakerRecord& record, FieldAccess& fields);

// Reads the fields Fs, F2, F1, FsLoaded and AddedMass and uses R0 and Sd from the record;
// records Fs, Qms, Qes, Qts, FsLoaded, AddedMass, Cms, Mms, Mmd, Vas and shows them. Never
// throws.
void MechanicalStep(SpeakerRecord& record, FieldAccess& fields);

} // namespace vufelor::calc
