#pragma once

#include "calc/field_access.h"
#include "calc/field_names.h"
#include "sweep/readings.h"

#include <string_view>

namespace vufelor::sweep {

// A curve in free air fills Fs, Rmax, F1, F2 and, when the curve reaches 1000 Hz, Z1k; nothing
// else. Numbers are shown with the fields' separator and ReadingDigits significant digits.
void FillReadings(calc::FieldAccess& fields, const CurveReadings& readings);

// Six digits are what a curve's readings carry: a hundredth of a hertz at 17 Hz, an ohm's ten
// thousandth at 3 Ω. Rounded there, the window's Qms and Qes move by 3e-6 at most on the real
// curves, far inside the fit's ±; L, where Z1k is barely above Re (a tweeter), by about 0.1 %.
inline constexpr int ReadingDigits = 6;
void ShowReading(calc::FieldAccess& fields, std::string_view name, double value);

} // namespace vufelor::sweep
