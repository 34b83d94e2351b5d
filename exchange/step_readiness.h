#pragma once

#include "calc/field_access.h"

namespace vufelor {

// The first step whose results are missing: one that has not run shows empty result fields, one
// that failed shows "ERROR!". An export needs both.
enum class StepToRun { None, Electrical, Mechanical };

StepToRun FirstStepToRun(const FieldAccess& fields);

} // namespace vufelor
