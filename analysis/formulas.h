#pragma once

#include "analysis/quantities.h"

namespace vufelor::analysis {

// The two steps' formulas with the program's own constants, straight from the readings, at
// extended precision and without field texts: NaN where a step would fail. The report takes
// its values from the steps themselves; this serves the derivatives of the uncertainty, which
// need the formulas many times per driver. A test keeps the two in agreement.
Values ProgramFormulas(const Readings& readings);

// Fills the derived parameters from the readings and results already in the values.
void DeriveParameters(Values& values);

} // namespace vufelor::analysis
