#include "analysis/coil_asymmetry.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace vufelor::analysis {
namespace {

struct Driver {
    double re, res, qms, fs, coil, exponent; // coil: |Zcoil| at 1 kHz, ohm
    double magnitude(double f) const {
        const std::complex<double> motional(res, 0.0);
        return std::abs(re + coil * std::pow(std::complex<double>(0.0, f / 1000), exponent) +
                        motional / std::complex<double>(1.0, qms * (f / fs - fs / f)));
    }
};

// The first crossing of a level, walking from the peak by a factor of frequency per step, then
// refined by bisection; NaN when |Z| turns up again (the coil's rise) before it falls that low.
double Crossing(const Driver& d, double level, double peak, double step) {
    double from = peak;
    for (int i = 0; i < 2000; ++i) {
        const double to = from * step;
        if (d.magnitude(to) <= level) {
            double above = from, below = to;
            for (int k = 0; k < 100; ++k) {
                const double middle = std::sqrt(above * below);
                (d.magnitude(middle) > level ? above : below) = middle;
            }
            return std::sqrt(above * below);
        }
        if (d.magnitude(to) > d.magnitude(from)) {
            return NAN;
        }
        from = to;
    }
    return NAN;
}

} // namespace

double CoilShiftOfGeometricMean(double re, double rmax, double fs, double f1, double f2, double z1k,
                                double exponent) {
    if (!(re > 0 && rmax > re && fs > 0 && f1 > 0 && f2 > f1)) {
        return NAN;
    }
    if (!(z1k > re)) {
        return 0.0;
    }
    Driver d{re, rmax - re, std::sqrt(rmax / re) * fs / (f2 - f1), fs, 0.0, exponent};
    // The coil's magnitude A at 1 kHz from |Re + Zmotional + A·j^exponent| = Z1k: the motional
    // branch is not gone there for a tweeter. A² + 2A·b + c = 0; of the two roots the one nearer
    // zero, as a coil's is small; none when no coil of this shape gives Z1k.
    const std::complex<double> known =
        re + d.res / std::complex<double>(1.0, d.qms * (1000 / fs - fs / 1000));
    const std::complex<double> direction = std::polar(1.0, exponent * std::numbers::pi / 2);
    const double b = (known * std::conj(direction)).real();
    const double c = std::norm(known) - z1k * z1k;
    const double square = b * b - c;
    if (!(square >= 0)) {
        return 0.0;
    }
    const double roots[] = {-b - std::sqrt(square), -b + std::sqrt(square)};
    d.coil = roots[0] > 0 ? roots[0] : std::max(roots[1], 0.0);
    if (!std::isfinite(d.qms) || !std::isfinite(d.coil)) {
        return NAN;
    }
    // The peak, by golden section over log frequency between F1 and F2.
    const double ratio = (std::sqrt(5.0) - 1) / 2;
    double low = std::log(f1), high = std::log(f2);
    for (int i = 0; i < 200; ++i) {
        const double a = high - ratio * (high - low), b = low + ratio * (high - low);
        (d.magnitude(std::exp(a)) < d.magnitude(std::exp(b)) ? low : high) =
            d.magnitude(std::exp(a)) < d.magnitude(std::exp(b)) ? a : b;
    }
    const double peak = std::exp((low + high) / 2);
    const double r12 = std::sqrt(re * d.magnitude(peak));
    const double modelF1 = Crossing(d, r12, peak, 1 / 1.005);
    const double modelF2 = Crossing(d, r12, peak, 1.005);
    return std::sqrt(modelF1 * modelF2) - peak;
}

} // namespace vufelor::analysis
