#pragma once

#include "sweep/model_fit.h"
#include "sweep/readings.h"

#include <optional>

namespace vufelor::sweep {

// The readings a person would take on the fitted driver's motional part without the coil:
// Fs, Rmax = Re + Res, R12 = √(Re·Rmax) and the F1 and F2 where |Re + Zmotional| = R12, so that
// the hand method's formulas give back exactly the fit's Qms and Qes. Z1k is the one given (as
// measured: the coil is part of it).
CurveReadings FittedReadings(const ModelFit& fit, std::optional<double> z1k);

// Whether the fit is good enough to stand for the curve in the fields: Good or Excellent.
bool FitGoodForFields(const ModelFit& fit);

} // namespace vufelor::sweep
