#pragma once

#include "sweep/curve.h"

#include <optional>
#include <vector>

namespace vufelor::sweep {

// Bl at each frequency near the resonance, from a free curve and two weighted ones, without any
// model of the driver: at each frequency the three curves are three equations
// Z = Ze + Bl²/(Zm + jω·m) in three unknowns (the electrical impedance Ze, Bl² and the free
// mechanical impedance Zm), which the masses alone solve. A weight that does not move with the
// cone, or a suspension that the level changes, makes Bl wander with the frequency.
struct ForceFactorCheck {
    struct Point {
        double frequency; // Hz
        double bl;        // T·m
    };
    std::vector<Point> points; // over the band around the resonance, on the free curve's points
    double median = 0.0;       // T·m
    // The difference between the medians of the lower and the upper third of the band, over the
    // median: how far Bl tilts across it.
    double spread = 0.0;
    bool passes() const { return spread <= MaximumSpread; }
    // On simulated drivers with 0.5 % noise the spread stays below 1.5 %; a weight 10 % lighter
    // than typed tilts it by nearly 30 %.
    static constexpr double MaximumSpread = 0.05;
};

// The band is 0.6·Fs to 1.4·Fs of the free curve, where the weights change the curves most
// against their noise. Empty when a curve has no phase, the masses are not two different positive
// ones, or the curves do not cover the band.
std::optional<ForceFactorCheck> CheckForceFactor(const Curve& free, double freeFs,
                                                 const Curve& first, double firstMass,
                                                 const Curve& second, double secondMass);

} // namespace vufelor::sweep
