#pragma once

#include <vector>

namespace vufelor::sweep {

// One measured point of an impedance curve.
struct CurvePoint {
    double frequency = 0.0; // Hz, > 0
    double magnitude = 0.0; // |Z|, ohm, > 0
    double phase = 0.0;     // degrees; 0 when the curve has none
};

// A curve as measured: frequencies strictly increasing, every value finite.
struct Curve {
    std::vector<CurvePoint> points;
    bool hasPhase = false;
};

} // namespace vufelor::sweep
