#pragma once

#include "measure/calibration.h"
#include "measure/measurement.h"
#include "measure/recording.h"
#include "sweep/curve.h"

#include <optional>

namespace vufelor::measure {

// The impedance over the part of the band that the sweep has already covered, from the first
// samples of a Driver request's recording, while the rest is still being recorded: a preview of
// what Evaluate gives from the whole recording, on the same grid points (those below the top of
// the covered part). Nothing while the sweep has not arrived or covers no grid point yet. The
// recording may be as long as the stimulus; then the whole band is covered. Throws the
// MeasureErrors the analysis throws on what it has (NoSignal, CalibrationMismatch,
// BadRecording).
std::optional<sweep::Curve> ImpedanceSweptSoFar(const Request& request, const Recording& soFar,
                                                const Through& calibration);

} // namespace vufelor::measure
