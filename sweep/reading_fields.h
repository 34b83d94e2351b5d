#pragma once

#include "calc/field_access.h"
#include "calc/field_names.h"
#include "sweep/readings.h"

#include <string_view>

namespace vufelor::sweep {

// A curve in free air fills Fs, Rmax, F1, F2 and, when the curve reaches 1000 Hz, Z1k; nothing
// else. Numbers are shown as the steps show theirs, with the fields' separator.
void FillReadings(calc::FieldAccess& fields, const CurveReadings& readings);

// A curve measured with the added weight fills FsLoaded only.
void FillLoadedResonance(calc::FieldAccess& fields, const CurveReadings& loaded);

} // namespace vufelor::sweep
