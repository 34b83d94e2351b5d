#include "sweep/agreement.h"

#include "sweep/curve_error.h"

#include <array>
#include <cmath>
#include <numbers>
#include <random>

namespace vufelor::sweep {
namespace {

constexpr int NoisyCopies = 40;
// For the fit's own imprecision, which the shift measured on the fitted model cannot show.
constexpr double SmallestAllowance = 1e-3; // relative

using Triple = std::array<double, 3>; // Fs, Qms, Qes

Triple FromReadings(const CurveReadings& r, double re) {
    return {r.Fs, ReadingsQms(r, re), ReadingsQes(r, re)};
}

// The model at the curve's frequencies, each point's magnitude and phase (in radians) scattered
// by a relative noise of the given size.
Curve Sampled(const Curve& curve, const DriverModel& model, double noise, std::mt19937& random) {
    Curve sampled = SampleModel(model, curve);
    if (!(noise > 0)) {
        return sampled;
    }
    std::normal_distribution<double> scatter(0.0, noise);
    for (CurvePoint& p : sampled.points) {
        p.magnitude *= 1 + scatter(random);
        p.phase += scatter(random) * 180 / std::numbers::pi;
    }
    return sampled;
}

} // namespace

bool Comparison::agrees() const {
    return !predictable || std::abs(fromReadings - fromFit - shift) <= noise;
}

std::vector<Comparison> CompareReadingsAndFit(const Curve& curve, const CurveReadings& readings,
                                              const ModelFit& fit, double re) {
    const Triple measured = FromReadings(readings, re);
    const Triple fitted = {fit.model.Fs, fit.model.Qms, ElectricalQ(fit.model)};

    std::mt19937 random(20261216);
    Triple shift{};
    bool predictable = true;
    try {
        const Triple clean = FromReadings(FindReadings(SampleModel(fit.model, curve), re), re);
        for (int k = 0; k < 3; ++k) {
            shift[k] = clean[k] - fitted[k];
        }
    } catch (const CurveError&) {
        predictable = false;
    }
    Triple sum{}, squares{};
    int copies = 0;
    // What the model leaves unexplained scatters the readings as noise does, smooth or not.
    const double scatter = std::max(fit.noise, fit.relativeRms);
    for (int i = 0; i < NoisyCopies && scatter > 0; ++i) {
        try {
            const Triple noisy =
                FromReadings(FindReadings(Sampled(curve, fit.model, scatter, random), re), re);
            for (int k = 0; k < 3; ++k) {
                sum[k] += noisy[k];
                squares[k] += noisy[k] * noisy[k];
            }
            ++copies;
        } catch (const CurveError&) {
        }
    }

    const char* names[] = {"Fs", "Qms", "Qes"};
    std::vector<Comparison> comparisons;
    for (int k = 0; k < 3; ++k) {
        double spread = 0.0;
        if (copies > 1) {
            const double mean = sum[k] / copies;
            spread = std::sqrt(std::max(0.0, squares[k] / copies - mean * mean));
        }
        const double noise = 3 * spread + SmallestAllowance * std::abs(fitted[k]);
        comparisons.push_back({names[k], measured[k], fitted[k], shift[k], noise,
                               std::abs(shift[k]) + noise, predictable});
    }
    return comparisons;
}

} // namespace vufelor::sweep
