#pragma once

#include "calc/field_access.h"
#include "calc/speaker_record.h"

#include <string_view>

namespace vufelor {

// Shown in a step's result fields when the step fails.
inline constexpr std::string_view FailureMarker = "ERROR!";

// Reads Edit1, Edit3, Edit4, Edit10; records Re, Rmax, R0, R12, Diameter, Sd, Z1k, X1k, L;
// shows R12 in Label37, Sd in Edit15 and L in Edit16. Never throws.
void ElectricalStep(SpeakerRecord& record, FieldAccess& fields);

// Reads Edit2, Edit7, Edit6, Edit9, Edit8 and uses R0 and Sd from the record; records Fs, Qms,
// Qes, Qts, FsLoaded, AddedMass, Cms, Mms, Mmd, Vas and shows them. Never throws.
void MechanicalStep(SpeakerRecord& record, FieldAccess& fields);

} // namespace vufelor
