/*
 * Turns a measured sweep and a driver model into lines for the impedance plot: the measured points
 * one for one, the model recomputed between the same end frequencies.
 */
#include "plot/curve_lines.h"

#include <cmath>
#include <complex>
#include <numbers>
#include <optional>

namespace vufelor::plot {

ImpedanceCurve MeasuredLine(const QString& label, const sweep::Curve& curve, QColor color) {
    ImpedanceCurve line{label, {}, color, false};
    for (const sweep::CurvePoint& p : curve.points) {
        line.points.push_back(
            {p.frequency, p.magnitude, curve.hasPhase ? std::optional(p.phase) : std::nullopt});
    }
    return line;
}

ImpedanceCurve ModelLine(const QString& label, const sweep::Curve& curve,
                         const sweep::DriverModel& model, double massFactor, QColor color,
                         int steps) {
    ImpedanceCurve line{label, {}, color, true};
    // The curve must have points, at positive frequencies, and steps must be above zero. From 10
    // to 1000 Hz in 2 steps, the middle point is 100 Hz.
    const double low = std::log(curve.points.front().frequency);
    const double high = std::log(curve.points.back().frequency);
    for (int i = 0; i <= steps; ++i) {
        const double f = std::exp(low + (high - low) * i / steps);
        const std::complex<double> z = sweep::Impedance(model, f, massFactor);
        line.points.push_back({f, std::abs(z), std::arg(z) * 180 / std::numbers::pi});
    }
    return line;
}

} // namespace vufelor::plot
