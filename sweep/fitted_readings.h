#pragma once

#include "sweep/model_fit.h"
#include "sweep/readings.h"

#include <optional>

namespace vufelor::sweep {

// The readings a person would take on the fitted driver's motional part without the coil:
// Fs, Rmax = Re + Res, R12 = √(Re·Rmax) and the F1 and F2 where |Re + Zmotional| = R12, so that
// the hand method's formulas give back exactly the fit's Qms and Qes; and, when the curve gave a
// Z1k, the Z1k that the window's L formula turns into the fitted coil's inductance at 1 kHz: |Z|
// there counts the coil's losses as if they were reactance, and reads high on a lossy coil.
CurveReadings FittedReadings(const ModelFit& fit, std::optional<double> measuredZ1k);

// Whether the fit is good enough to stand for the curve in the fields: Good or Excellent.
bool FitGoodForFields(const ModelFit& fit);

} // namespace vufelor::sweep
