#pragma once

#include "sweep/agreement.h"
#include "sweep/curve.h"
#include "sweep/force_factor.h"
#include "sweep/model_fit.h"
#include "sweep/re_check.h"
#include "sweep/readings.h"

#include <optional>
#include <vector>

namespace vufelor::workflow {

// What the curves of a driver say may be wrong, beside the fit's rating: each front end words
// every one of them, so that none is shown in one place and hidden in another.
struct CurveChecks {
    // The free curve contradicts the ohmmeter's Re.
    std::optional<sweep::ReContradiction> re;
    // Fs, Qms and Qes off the free curve's points against the fit; empty without a fit.
    std::vector<sweep::Comparison> comparisons;
    // Bl across the band from the free curve and the last two weighted ones of different known
    // weights; none with fewer, or without phase.
    std::optional<sweep::ForceFactorCheck> forceFactor;

    bool anyDisagrees() const;
};

// free is null when there is no free-air curve; weighted are the curves in the fit, with their
// weights.
CurveChecks CheckCurves(const sweep::Curve* free, const sweep::CurveReadings& readings, double re,
                        const std::vector<sweep::WeightedCurve>& weighted,
                        const std::optional<sweep::ModelFit>& fit);

} // namespace vufelor::workflow
