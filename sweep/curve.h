#pragma once

#include <vector>

namespace vufelor::sweep {

// One measured point of an impedance curve.
struct CurvePoint {
    double frequency = 0.0; // Hz, > 0
    double magnitude = 0.0; // |Z|, ohm, > 0
    double phase = 0.0;     // degrees; 0 when the curve has none
};

// Why the phase column was read as radians.
enum class RadiansBecause {
    No,          // read as degrees
    ColumnTitle, // its title says "rad"
    Range,       // every phase within ±π/2 while |Z| has a resonance: degrees would swing more
};

// A curve as measured: frequencies strictly increasing, every value finite.
struct Curve {
    std::vector<CurvePoint> points;
    bool hasPhase = false;
    int skippedLines = 0;      // free-form lines before the first point (a header), not comments
    bool decimalComma = false; // the numbers were written with a comma as the decimal mark
    RadiansBecause radians = RadiansBecause::No; // phase converted to degrees when not No
};

} // namespace vufelor::sweep
