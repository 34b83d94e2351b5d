#pragma once

#include "calc/field_access.h"

#include <string>

namespace vufelor {

// "Открыть" for an impedance curve: reads it and fills the readings it gives, nothing else. A
// free-air curve fills Fs, Rmax, F1, F2 and Z1k (when it reaches 1000 Hz); a curve measured
// with the weight fills FsLoaded. Either needs Re, typed in first, to find them. Throws Failure
// with the error box's text; a failure changes no field.
void OpenCurve(FieldAccess& fields, const std::string& path, bool withWeight);

} // namespace vufelor
