/*
 * Corrects a measured ratio by a through measurement and turns it into impedance. Calibrated
 * divides the ratio by the through's, point by point; ImpedanceFromTransfer makes a curve of the
 * result, which CheckResistor can hold against a known value. ThroughText and ReadThrough carry a
 * Through to text and back and must agree on its layout. A point that fails a check throws, so no
 * partial curve comes back.
 */
#include "measure/calibration.h"

#include "calc/number_text.h"
#include "measure/measure_error.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vufelor::measure {
namespace {

// ReadThrough compares its whole first line with this, so changing it makes texts already saved
// unreadable.
constexpr std::string_view Magic = "* vufelor through calibration";

MeasureError Mismatch(const std::string& why) {
    return MeasureError(MeasureProblem::CalibrationMismatch, Input::None, why);
}

std::complex<double> Interpolated(const Transfer& through, double f) {
    const std::vector<double>& x = through.frequency;
    // A relative tolerance, so that the grid's own ends count as inside it.
    if (x.size() < 2 || f < x.front() * (1 - 1e-9) || f > x.back() * (1 + 1e-9)) {
        throw Mismatch("it does not cover " + calc::ExactText(f) + " Hz");
    }
    // The clamp keeps a grid point on either side of f. On a grid of 10, 100 and 1000 Hz, f = 1000
    // gives index 3, clamped to 2, so t is 1 and the last ratio comes out whole.
    const auto above = std::clamp<std::size_t>(
        std::size_t(std::upper_bound(x.begin(), x.end(), f) - x.begin()), 1, x.size() - 1);
    const double t = std::log(f / x[above - 1]) / std::log(x[above] / x[above - 1]);
    // Real and imaginary parts are blended, not magnitude and phase, so a phase that wraps at 180
    // degrees causes no jump.
    return (1 - t) * through.ratio[above - 1] + t * through.ratio[above];
}

} // namespace

Transfer Calibrated(const Transfer& measured, double sampleRate, const Through& through) {
    if (through.sampleRate != sampleRate) {
        throw Mismatch("taken at " + calc::ExactText(through.sampleRate) + " Hz, not " +
                       calc::ExactText(sampleRate) + " Hz");
    }
    Transfer calibrated = measured;
    for (std::size_t i = 0; i < measured.frequency.size(); ++i) {
        const std::complex<double> mismatch = Interpolated(through.transfer, measured.frequency[i]);
        // Negated so that a NaN is refused along with zero, before the division can carry it into
        // the result.
        if (!(std::abs(mismatch) > 0)) {
            throw Mismatch("it holds no signal at " + calc::ExactText(measured.frequency[i]) +
                           " Hz");
        }
        calibrated.ratio[i] = measured.ratio[i] / mismatch;
    }
    return calibrated;
}

sweep::Curve ImpedanceFromTransfer(const Transfer& calibrated, double rref) {
    sweep::Curve curve;
    curve.hasPhase = true;
    for (std::size_t i = 0; i < calibrated.frequency.size(); ++i) {
        const std::complex<double> h = calibrated.ratio[i];
        // H is Z / (Rref + Z), the divider's ratio, solved for Z: with Rref = 10 and H = 0.8, Z is
        // 10 · 0.8 / 0.2 = 40 ohm.
        const std::complex<double> z = rref * h / (1.0 - h);
        // Tested after the division, so an H of exactly 1 is caught here too. H = 0 is refused as
        // well, since it would mean zero ohm.
        if (!(std::abs(h) < 1) || !std::isfinite(std::abs(z)) || !(std::abs(z) > 0)) {
            throw MeasureError(MeasureProblem::InputsSwapped, Input::None,
                               calc::ExactText(calibrated.frequency[i]));
        }
        curve.points.push_back(
            {calibrated.frequency[i], std::abs(z), std::arg(z) * 180 / std::numbers::pi});
    }
    return curve;
}

ResistorCheck CheckResistor(const sweep::Curve& curve, double ohms) {
    ResistorCheck check;
    for (const sweep::CurvePoint& p : curve.points) {
        // A point of 7.9 ohm against 8 gives -1.25 percent. Sizes are compared but the sign is
        // kept, the first of equal errors stays, and an empty curve leaves zeros. ohms must not be
        // 0.
        const double magnitude = 100 * (p.magnitude - ohms) / ohms;
        if (std::abs(magnitude) > std::abs(check.worstMagnitudePercent)) {
            check.worstMagnitudePercent = magnitude;
            check.worstMagnitudeAt = p.frequency;
        }
        if (std::abs(p.phase) > std::abs(check.worstPhaseDegrees)) {
            check.worstPhaseDegrees = p.phase;
            check.worstPhaseAt = p.frequency;
        }
    }
    return check;
}

std::string ThroughText(const Through& through) {
    std::string text(Magic);
    text += "\n* sample-rate " + calc::ExactText(through.sampleRate) + "\n* device " +
            through.device + "\n";
    for (std::size_t i = 0; i < through.transfer.frequency.size(); ++i) {
        text += calc::ExactText(through.transfer.frequency[i]) + " " +
                calc::ExactText(through.transfer.ratio[i].real()) + " " +
                calc::ExactText(through.transfer.ratio[i].imag()) + "\n";
    }
    return text;
}

Through ReadThrough(std::string_view text) {
    const auto broken = [] { return Mismatch("its file is damaged"); };
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    constexpr std::string_view RateKey = "* sample-rate ", DeviceKey = "* device ";
    // Five lines are the three of the header and two points, the fewest that Interpolated can work
    // between.
    if (lines.size() < 5 || lines[0] != Magic || !lines[1].starts_with(RateKey) ||
        !lines[2].starts_with(DeviceKey)) {
        throw broken();
    }
    Through through;
    const std::optional<double> rate = calc::NumberFromText(lines[1].substr(RateKey.size()));
    if (!rate || !(*rate > 0)) {
        throw broken();
    }
    through.sampleRate = *rate;
    through.device = std::string(lines[2].substr(DeviceKey.size()));
    for (std::size_t i = 3; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        double values[3];
        for (double& value : values) {
            const std::size_t space = line.find(' ');
            const std::optional<double> number = calc::NumberFromText(line.substr(0, space));
            if (!number) {
                throw broken();
            }
            value = *number;
            line = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
        }
        // Anything left after the third number breaks the line. Frequencies must rise strictly:
        // Interpolated searches them by bisection and divides by the log of two neighbours' ratio,
        // which is 0 for a duplicate.
        if (!line.empty() || !(values[0] > 0) ||
            (!through.transfer.frequency.empty() &&
             values[0] <= through.transfer.frequency.back())) {
            throw broken();
        }
        through.transfer.frequency.push_back(values[0]);
        through.transfer.ratio.emplace_back(values[1], values[2]);
    }
    if (through.transfer.frequency.size() < 2) {
        throw broken();
    }
    return through;
}

} // namespace vufelor::measure
