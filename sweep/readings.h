#pragma once

#include "sweep/curve.h"

#include <optional>

namespace vufelor::sweep {

// What the user would read off the curve by hand, with the generator.
struct CurveReadings {
    double Fs = 0.0;           // Hz, the impedance peak, refined between the points
    double Rmax = 0.0;         // ohm, |Z| at that peak
    double R12 = 0.0;          // ohm, √(Re·Rmax)
    double F1 = 0.0;           // Hz, where |Z| crosses R12 below Fs
    double F2 = 0.0;           // Hz, and above it
    std::optional<double> Z1k; // ohm, |Z| at 1000 Hz when the curve reaches it
};

// Finds the readings in the curve, given Re from the ohmmeter. Throws CurveError when Re is not
// positive or a reading is not inside the curve.
CurveReadings FindReadings(const Curve& curve, double re);

// Only the resonance, Fs and Rmax (R12, F1 and F2 left 0): all a curve measured with the added
// weight is needed for.
CurveReadings FindResonance(const Curve& curve, double re);

// Qms and Qes from the readings, as the lower "Ok" computes them.
double ReadingsQms(const CurveReadings& readings, double re);
double ReadingsQes(const CurveReadings& readings, double re);

} // namespace vufelor::sweep
