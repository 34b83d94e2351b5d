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
    double allowed = 0.0; // largest difference the curve's noise and sampling explain
    bool agrees() const;
};

// Compares Fs, Qms and Qes. The allowance comes from the fitted model itself: the readings are
// taken again from the model sampled at the curve's frequencies (what sampling and the coil's
// inductance shift by themselves), and from copies of it with noise of the curve's own size (not
// the misfit) added (seeded, so the same curve always gets the same answer): the noiseless shift
// plus three standard deviations of the noisy ones, and never less than 0.1 %.
std::vector<Comparison> CompareReadingsAndFit(const Curve& curve, const Readings& readings,
                                              const ModelFit& fit, double re);

} // namespace vufelor::sweep
