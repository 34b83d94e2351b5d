// Any bytes as an impedance curve, with an Re picked by the first byte. Reading either gives a
// curve that keeps its promises (at least ten points, every value finite, frequencies rising,
// frequencies and impedances above zero) or fails with a CurveError. From a curve, the
// readings, the resonance alone and the fit either come back finite, and in order where order
// is promised, or fail with a CurveError. Anything else thrown is a finding, and so is a hang.

#include "property.h"

#include "sweep/agreement.h"
#include "sweep/curve_error.h"
#include "sweep/curve_reader.h"
#include "sweep/fitted_readings.h"
#include "sweep/model_fit.h"
#include "sweep/re_check.h"
#include "sweep/readings.h"

#include <cmath>
#include <cstdint>
#include <string_view>

using namespace vufelor::sweep;

namespace {

bool Finite(double value) {
    return std::isfinite(value);
}

void CheckCurve(const Curve& curve) {
    FUZZ_REQUIRE(curve.points.size() >= MinimumPoints);
    for (std::size_t i = 0; i < curve.points.size(); ++i) {
        const CurvePoint& p = curve.points[i];
        FUZZ_REQUIRE(Finite(p.frequency) && Finite(p.magnitude) && Finite(p.phase));
        FUZZ_REQUIRE(p.frequency > 0 && p.magnitude > 0);
        FUZZ_REQUIRE(i == 0 || p.frequency > curve.points[i - 1].frequency);
        FUZZ_REQUIRE(curve.hasPhase || p.phase == 0);
        // Read as radians by their range: within ±(π/2 + 0.1), here in degrees.
        FUZZ_REQUIRE(curve.radians != RadiansBecause::Range || std::abs(p.phase) <= 96.0);
    }
    FUZZ_REQUIRE(curve.skippedLines >= 0);
    FUZZ_REQUIRE(curve.hasPhase || curve.radians == RadiansBecause::No);
}

void CheckReadings(const CurveReadings& r, double re) {
    FUZZ_REQUIRE(Finite(r.Fs) && Finite(r.Rmax) && Finite(r.R12) && Finite(r.F1) && Finite(r.F2));
    FUZZ_REQUIRE(!r.Z1k || Finite(*r.Z1k));
    FUZZ_REQUIRE(r.Rmax > re && r.R12 > re && r.R12 < r.Rmax);
    FUZZ_REQUIRE(r.F1 > 0 && r.F1 < r.F2);
    FUZZ_REQUIRE(Finite(ReadingsQms(r, re)) && Finite(ReadingsQes(r, re)));
}

void CheckFit(const ModelFit& fit) {
    const DriverModel& m = fit.model;
    FUZZ_REQUIRE(Finite(m.Re) && Finite(m.Le) && Finite(m.Res) && Finite(m.Qms) && Finite(m.Fs) &&
                 Finite(m.LeExponent));
    FUZZ_REQUIRE(m.Re > 0 && m.Res > 0 && m.Qms > 0 && m.Fs > 0);
    FUZZ_REQUIRE(Finite(ElectricalQ(m)));
    FUZZ_REQUIRE(Finite(fit.relativeRms) && Finite(fit.noise));
    // An error the curve cannot tell is NaN, never infinite.
    FUZZ_REQUIRE(!std::isinf(fit.fsError) && !std::isinf(fit.qmsError) &&
                 !std::isinf(fit.qesError));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // Re from 0.25 to 64 ohm, and now and then none at all.
    const double re = data[0] == 0 ? 0.0 : data[0] / 4.0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    Curve curve;
    try {
        curve = ReadCurve(text);
    } catch (const CurveError&) {
        return 0;
    }
    CheckCurve(curve);

    try {
        const CurveReadings loaded = FindResonance(curve, re);
        FUZZ_REQUIRE(Finite(loaded.Fs) && Finite(loaded.Rmax) && loaded.Rmax > re);
    } catch (const CurveError&) {
    }
    try {
        const CurveReadings readings = FindReadings(curve, re);
        CheckReadings(readings, re);
        const ModelFit fit = FitModel(curve, readings, re);
        CheckFit(fit);
        const CurveReadings fitted = FittedReadings(fit, readings.Z1k);
        FUZZ_REQUIRE(Finite(fitted.Fs) && Finite(fitted.F1) && Finite(fitted.F2));
        if (const auto contradiction = CheckRe(curve, re)) {
            FUZZ_REQUIRE(Finite(contradiction->percent));
        }
        for (const Comparison& c : CompareReadingsAndFit(curve, readings, fit, re)) {
            FUZZ_REQUIRE(Finite(c.fromReadings) && Finite(c.fromFit) && !std::isnan(c.allowed));
        }
    } catch (const CurveError&) {
    }
    return 0;
}
