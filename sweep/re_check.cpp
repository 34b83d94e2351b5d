/*
 * Scans a curve once for its lowest |Z| and its lowest resistive part, then tests each against Re
 * and returns the first contradiction, or nothing.
 */
#include "sweep/re_check.h"

#include <cmath>
#include <numbers>

namespace vufelor::sweep {

std::optional<ReContradiction> CheckRe(const Curve& curve, double re) {
    // The negated comparison also rejects a NaN Re, and an empty curve must leave here because
    // front() needs a point.
    if (curve.points.empty() || !(re > 0)) {
        return std::nullopt;
    }
    const CurvePoint* lowestMagnitude = &curve.points.front();
    double lowestResistance = INFINITY, resistanceAt = 0.0;
    for (const CurvePoint& p : curve.points) {
        if (p.magnitude < lowestMagnitude->magnitude) {
            lowestMagnitude = &p;
        }
        const double resistance =
            curve.hasPhase ? p.magnitude * std::cos(p.phase * std::numbers::pi / 180) : p.magnitude;
        if (resistance < lowestResistance) {
            lowestResistance = resistance;
            resistanceAt = p.frequency;
        }
    }
    // With Re 6.2 the limits are 6.014 and 6.82 ohm; a lowest |Z| of 5.9 is reported as about -4.8
    // percent.
    if (lowestMagnitude->magnitude < 0.97 * re) {
        return ReContradiction{true, lowestMagnitude->magnitude, lowestMagnitude->frequency,
                               100 * (lowestMagnitude->magnitude / re - 1)};
    }
    if (lowestResistance > 1.10 * re) {
        return ReContradiction{false, lowestResistance, resistanceAt,
                               100 * (lowestResistance / re - 1)};
    }
    return std::nullopt;
}

} // namespace vufelor::sweep
