/*
 * Runs three checks on one driver's curves and collects what they find. The Re check needs the
 * free curve, the comparison also a fit, and the force factor two weighted curves of different
 * weights; a check without its input leaves its member empty.
 */
#include "workflow/curve_checks.h"

#include <algorithm>

namespace vufelor::workflow {

bool CurveChecks::anyDisagrees() const {
    return std::any_of(comparisons.begin(), comparisons.end(),
                       [](const sweep::Comparison& c) { return !c.agrees(); });
}

CurveChecks CheckCurves(const sweep::Curve* free, const sweep::CurveReadings& readings, double re,
                        const std::vector<sweep::WeightedCurve>& weighted,
                        const std::optional<sweep::ModelFit>& fit) {
    CurveChecks checks;
    if (free == nullptr) {
        return checks;
    }
    checks.re = sweep::CheckRe(*free, re);
    if (fit) {
        checks.comparisons = sweep::CompareReadingsAndFit(*free, readings, *fit, re);
    }
    // The latest weight, and the latest one before it that differs from it.
    for (auto last = weighted.rbegin(); last != weighted.rend(); ++last) {
        // With 5, 10 and 10 g in opening order, last stays at the third curve, the equal second is
        // passed over, and 5 g is checked against 10 g.
        for (auto other = last + 1; other != weighted.rend(); ++other) {
            if (other->mass != last->mass) {
                checks.forceFactor = sweep::CheckForceFactor(*free, readings.Fs, *other->curve,
                                                             other->mass, *last->curve, last->mass);
                return checks;
            }
        }
    }
    return checks;
}

} // namespace vufelor::workflow
