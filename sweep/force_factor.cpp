#include "sweep/force_factor.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace vufelor::sweep {
namespace {

using Complex = std::complex<double>;

Complex ZOf(const CurvePoint& p) {
    return std::polar(p.magnitude, p.phase * std::numbers::pi / 180);
}

// The complex impedance at f, linear between the neighbouring points; none outside the curve.
std::optional<Complex> At(const Curve& curve, double f) {
    const auto above =
        std::lower_bound(curve.points.begin(), curve.points.end(), f,
                         [](const CurvePoint& p, double value) { return p.frequency < value; });
    if (above == curve.points.end() || above == curve.points.begin()) {
        if (above != curve.points.end() && above->frequency == f) {
            return ZOf(*above);
        }
        return std::nullopt;
    }
    const CurvePoint& below = *(above - 1);
    const double t = (f - below.frequency) / (above->frequency - below.frequency);
    return ZOf(below) + t * (ZOf(*above) - ZOf(below));
}

double Percentile(std::vector<double> values, double share) {
    const auto k = static_cast<std::ptrdiff_t>(share * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + k, values.end());
    return values[static_cast<std::size_t>(k)];
}

} // namespace

std::optional<ForceFactorCheck> CheckForceFactor(const Curve& free, double freeFs,
                                                 const Curve& first, double firstMass,
                                                 const Curve& second, double secondMass) {
    if (!free.hasPhase || !first.hasPhase || !second.hasPhase || !(firstMass > 0) ||
        !(secondMass > 0) || firstMass == secondMass || !(freeFs > 0)) {
        return std::nullopt;
    }
    const double low = 0.6 * freeFs, high = 1.4 * freeFs;
    const double m1 = firstMass / 1000, m2 = secondMass / 1000; // kg
    ForceFactorCheck check;
    for (const CurvePoint& p : free.points) {
        if (p.frequency < low || p.frequency > high) {
            continue;
        }
        const std::optional<Complex> z1 = At(first, p.frequency), z2 = At(second, p.frequency);
        if (!z1 || !z2) {
            return std::nullopt;
        }
        const Complex z0 = ZOf(p);
        // With Di = Zi − Ze, 1/Di − 1/D0 = jω·mi/Bl²; the ratio of the two such differences is
        // m2/m1, which is linear in Ze.
        const Complex d1 = *z1 - z0, d2 = *z2 - z0;
        const Complex ze = (m2 * d1 * *z2 - m1 * d2 * *z1) / (m2 * d1 - m1 * d2);
        const double omega = 2 * std::numbers::pi * p.frequency;
        const Complex blSquared = Complex(0.0, omega * m1) / (1.0 / (*z1 - ze) - 1.0 / (z0 - ze));
        if (!(blSquared.real() > 0) || !std::isfinite(blSquared.real())) {
            continue;
        }
        check.points.push_back({p.frequency, std::sqrt(blSquared.real())});
    }
    if (check.points.size() < 9) {
        return std::nullopt;
    }
    std::vector<double> bl;
    for (const ForceFactorCheck::Point& p : check.points) {
        bl.push_back(p.bl);
    }
    check.median = Percentile(bl, 0.5);
    // A weight that slips or is typed wrong tilts Bl across the band, by tens of percent; the
    // noise scatters single points, most at the band's ends, and moves the medians of a third of
    // the band by far less.
    const auto third = static_cast<std::ptrdiff_t>(bl.size() / 3);
    const double lower = Percentile(std::vector<double>(bl.begin(), bl.begin() + third), 0.5);
    const double upper = Percentile(std::vector<double>(bl.end() - third, bl.end()), 0.5);
    check.spread = std::abs(upper - lower) / check.median;
    return check;
}

} // namespace vufelor::sweep
