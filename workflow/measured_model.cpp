#include "workflow/measured_model.h"

#include "sweep/curve_error.h"
#include "sweep/model_fit.h"
#include "sweep/readings.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

namespace vufelor::workflow {
namespace {

// A resonance stands out of the curve on both sides: some point lies well above the lowest
// |Z| below it and the lowest above it. A resistor's curve, or an open circuit's, is flat
// however the noise on it lies; a driver's may rise higher still at the top of the band, with
// the coil's inductance, so its highest point says nothing.
bool HasResonance(const sweep::Curve& curve) {
    constexpr double Rise = 1.2;
    const std::vector<sweep::CurvePoint>& points = curve.points;
    std::vector<double> lowestAbove(points.size(), 0.0);
    double lowest = std::numeric_limits<double>::infinity();
    for (std::size_t i = points.size(); i-- > 0;) {
        lowestAbove[i] = lowest;
        lowest = std::min(lowest, points[i].magnitude);
    }
    double lowestBelow = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double magnitude = points[i].magnitude;
        if (magnitude >= Rise * lowestBelow && magnitude >= Rise * lowestAbove[i]) {
            return true;
        }
        lowestBelow = std::min(lowestBelow, magnitude);
    }
    return false;
}

} // namespace

MeasuredModel ModelOfMeasuredCurve(const sweep::Curve& curve, std::optional<double> re) {
    if (!HasResonance(curve)) {
        return {ModelState::NoResonance, std::nullopt};
    }
    if (!re) {
        return {ModelState::NoRe, std::nullopt};
    }
    try {
        return {ModelState::Fitted,
                sweep::FitModel(curve, sweep::FindReadings(curve, *re), *re).model};
    } catch (const sweep::CurveError&) {
        return {ModelState::NotFound, std::nullopt};
    }
}

} // namespace vufelor::workflow
