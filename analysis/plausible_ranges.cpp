/*
 * Guesses which other unit a reading was typed in, by converting an out-of-range value with each
 * candidate unit and keeping the fitting one closest to the typical driver.
 */
#include "analysis/plausible_ranges.h"

#include <cmath>

namespace vufelor::analysis {

std::optional<OtherUnit> LikelyUnit(const PlausibleRange& range, double value) {
    const auto inside = [&range](double v) { return v >= range.low && v <= range.high; };
    if (!std::isfinite(value) || inside(value)) {
        return std::nullopt;
    }
    std::optional<OtherUnit> likely;
    double nearest = INFINITY;
    for (const OtherUnit& unit : range.otherUnits) {
        const double converted = value * unit.inProgramUnit;
        // Sizes spread by factors, so nearness is a ratio.
        const double distance = std::fabs(std::log(converted / range.typical));
        // A diameter of 16 fits as cm (0.16 m) and as mm (0.016 m); against the typical 0.15 the
        // log distances are 0.06 and 2.2, so cm wins. On a tie the unit listed first stays.
        if (inside(converted) && distance < nearest) {
            likely = unit;
            nearest = distance;
        }
    }
    return likely;
}

} // namespace vufelor::analysis
