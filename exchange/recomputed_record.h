#pragma once

#include "calc/field_access.h"
#include "calc/speaker_record.h"

#include <string>

namespace vufelor {

// A parameter file's driver as the window has it after "Открыть" and both "Ok" buttons: its
// inputs go into the fields as the window shows them (with a point), and both steps run. The
// fields then show the results, or "ERROR!" where a step failed. Throws Failure when the file
// cannot be read.
SpeakerRecord RecomputeFromFile(const std::string& path, FieldAccess& fields);

} // namespace vufelor
