#pragma once

#include "sweep/curve.h"
#include "sweep/model_fit.h"
#include "sweep/readings.h"

#include <string>
#include <vector>

namespace vufelor::sweep {

// One parameter as the readings give it and as the fit gives it, and how far apart the two may
// be on this curve without anything being wrong.
struct Comparison {
    std::string name; // Fs, Qms, Qes
    double fromReadings = 0.0;
    double fromFit = 0.0;
    // What the readings are expected to differ by: the coil's inductance and the sampling shift
    // them by `shift` (signed, readings minus fit) and the noise scatters them by up to `noise`.
    double shift = 0.0;
    double noise = 0.0;
    double allowed = 0.0; // |shift| + noise: the largest difference explained
    // False when the readings cannot be taken on the model itself (its F1 or F2 falls outside
    // the curve): nothing is expected then, and nothing disagrees.
    bool predictable = true;
    // Whether the difference, less the predicted shift, is within the noise.
    bool agrees() const;
};

// Compares Fs, Qms and Qes. The expectation comes from the fitted model itself: the readings are
// taken again from the model sampled at the curve's frequencies (what sampling and the coil shift
// them by), and from copies of it with noise added of the size of what the model leaves
// unexplained, the larger of the curve's noise and the fit's residual (seeded, so the same curve
// always gets the same answer): three standard deviations of the noisy ones, and never less than
// 0.1 %.
std::vector<Comparison> CompareReadingsAndFit(const Curve& curve, const CurveReadings& readings,
                                              const ModelFit& fit, double re);

} // namespace vufelor::sweep
