#include "sweep/readings.h"

#include "sweep/curve_error.h"

#include "calc/checked_arithmetic.h"
#include "calc/step_formulas.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace vufelor::sweep {
namespace {

// Between points the curve is taken as straight in |Z| over log frequency, the axis on which
// a resonance is symmetric.
double LogFrequencyAt(const CurvePoint& a, const CurvePoint& b, double magnitude) {
    const double t = (magnitude - a.magnitude) / (b.magnitude - a.magnitude);
    return std::exp(std::log(a.frequency) + t * (std::log(b.frequency) - std::log(a.frequency)));
}

double MagnitudeAt(const CurvePoint& a, const CurvePoint& b, double frequency) {
    const double t = (std::log(frequency) - std::log(a.frequency)) /
                     (std::log(b.frequency) - std::log(a.frequency));
    return a.magnitude + t * (b.magnitude - a.magnitude);
}

// The vertex of the parabola through the highest point and its neighbours, over log frequency.
void RefinePeak(const CurvePoint& left, const CurvePoint& top, const CurvePoint& right,
                CurveReadings& readings) {
    const double x0 = std::log(left.frequency), x1 = std::log(top.frequency),
                 x2 = std::log(right.frequency);
    const double y0 = left.magnitude, y1 = top.magnitude, y2 = right.magnitude;
    const double d0 = (y1 - y0) / (x1 - x0), d1 = (y2 - y1) / (x2 - x1);
    const double curvature = (d1 - d0) / (x2 - x0); // half the second derivative
    readings.Fs = top.frequency;
    readings.Rmax = top.magnitude;
    if (!(curvature < 0)) {
        return; // flat top: the highest point is as good as any
    }
    // y = y1 + d·(x − x1) + c·(x − x1)², d the slope at x1
    const double slope = d0 + curvature * (x1 - x0);
    const double shift = std::clamp(-slope / (2 * curvature), x0 - x1, x2 - x1);
    const double peak = y1 + slope * shift + curvature * shift * shift;
    if (std::isfinite(peak) && peak >= y1) {
        readings.Fs = std::exp(x1 + shift);
        readings.Rmax = peak;
    }
}

using Point = std::vector<CurvePoint>::const_iterator;

// How far a peak stands above the higher of the two valleys that part it from higher ground.
double Prominence(const std::vector<CurvePoint>& points, Point peak) {
    double leftValley = peak->magnitude;
    for (Point p = peak; p != points.begin() && (p - 1)->magnitude <= peak->magnitude;) {
        leftValley = std::min(leftValley, (--p)->magnitude);
    }
    double rightValley = peak->magnitude;
    for (Point p = peak + 1; p != points.end() && p->magnitude <= peak->magnitude; ++p) {
        rightValley = std::min(rightValley, p->magnitude);
    }
    return peak->magnitude - std::max(leftValley, rightValley);
}

// The resonance is the most prominent peak inside the curve, not its highest point: a large
// voice-coil inductance lifts the top of a curve above Rmax, and noise makes small peaks.
// Without a peak inside, the highest point says where the resonance lies beyond the curve.
Point MostProminentPeak(const std::vector<CurvePoint>& points) {
    Point best = std::max_element(points.begin(), points.end(), [](const auto& a, const auto& b) {
        return a.magnitude < b.magnitude;
    });
    double bestProminence = -1;
    for (Point p = points.begin() + (points.empty() ? 0 : 1); p + 1 < points.end(); ++p) {
        if (p->magnitude <= (p - 1)->magnitude || p->magnitude < (p + 1)->magnitude) {
            continue;
        }
        const double prominence = Prominence(points, p);
        if (prominence > bestProminence) {
            bestProminence = prominence;
            best = p;
        }
    }
    return best;
}

// The resonance's point, with a neighbour on each side. Throws CurveError.
Point Resonance(const std::vector<CurvePoint>& points, double re) {
    if (!(re > 0) || !std::isfinite(re)) {
        throw CurveError(CurveProblem::ReNotPositive);
    }
    const Point top = MostProminentPeak(points);
    if (top == points.end() || !(top->magnitude > re)) {
        throw CurveError(CurveProblem::PeakNotAboveRe);
    }
    if (top == points.begin() || top + 1 == points.end()) {
        throw CurveError(CurveProblem::PeakAtEnd);
    }
    return top;
}

} // namespace

CurveReadings FindResonance(const Curve& curve, double re) {
    const Point top = Resonance(curve.points, re);
    CurveReadings readings;
    RefinePeak(*(top - 1), *top, *(top + 1), readings);
    return readings;
}

CurveReadings FindReadings(const Curve& curve, double re) {
    const auto& points = curve.points;
    const Point top = Resonance(points, re);
    CurveReadings readings;
    RefinePeak(*(top - 1), *top, *(top + 1), readings);
    readings.R12 = std::sqrt(re * readings.Rmax);
    if (!(top->magnitude > readings.R12)) {
        // A peak barely above Re, sampled so sparsely that its refined top lifts R12 over the
        // highest point: the point itself is the better guess, and R12 stays below it.
        readings.Fs = top->frequency;
        readings.Rmax = top->magnitude;
        readings.R12 = std::sqrt(re * readings.Rmax);
    }

    // The crossings nearest to the peak on each side.
    auto below = top;
    while (below != points.begin() && below->magnitude > readings.R12) {
        --below;
    }
    if (below->magnitude > readings.R12) {
        throw CurveError(CurveProblem::NoF1);
    }
    readings.F1 = LogFrequencyAt(*below, *(below + 1), readings.R12);
    auto above = top;
    while (above + 1 != points.end() && above->magnitude > readings.R12) {
        ++above;
    }
    if (above->magnitude > readings.R12) {
        throw CurveError(CurveProblem::NoF2);
    }
    readings.F2 = LogFrequencyAt(*(above - 1), *above, readings.R12);

    const auto after1k = std::lower_bound(points.begin(), points.end(), 1000.0,
                                          [](const auto& p, double f) { return p.frequency < f; });
    if (after1k != points.end() && after1k->frequency == 1000.0) {
        readings.Z1k = after1k->magnitude;
    } else if (after1k != points.end() && after1k != points.begin()) {
        readings.Z1k = MagnitudeAt(*(after1k - 1), *after1k, 1000.0);
    }
    // Extreme curves (frequencies near the top of the double range) can overflow on the way.
    const double values[] = {readings.Fs,
                             readings.Rmax,
                             readings.R12,
                             readings.F1,
                             readings.F2,
                             readings.Z1k.value_or(0.0),
                             ReadingsQms(readings, re),
                             ReadingsQes(readings, re)};
    for (const double value : values) {
        if (!std::isfinite(value)) {
            throw CurveError(CurveProblem::NotFinite);
        }
    }
    return readings;
}

// The window's own formulas, so the readings' Q's are the ones its steps would give; not a
// number where a step would fail.
double ReadingsQms(const CurveReadings& r, double re) {
    try {
        return static_cast<double>(calc::formula::Qms(r.Rmax / re, r.Fs, r.F1, r.F2));
    } catch (const calc::ArithmeticFailure&) {
        return std::numeric_limits<double>::quiet_NaN();
    }
}

double ReadingsQes(const CurveReadings& r, double re) {
    try {
        return static_cast<double>(calc::formula::Qes(ReadingsQms(r, re), r.Rmax / re));
    } catch (const calc::ArithmeticFailure&) {
        return std::numeric_limits<double>::quiet_NaN();
    }
}

} // namespace vufelor::sweep
