#pragma once

#include "sweep/curve.h"

#include <optional>

namespace vufelor::sweep {

// Where a curve contradicts the ohmmeter's Re: it falls below Re somewhere, or its resistive part
// never comes down to Re (leads, a sense resistor or a calibration adding resistance).
struct ReContradiction {
    bool below = false;      // |Z| below Re; otherwise the resistance stays above it
    double resistance = 0.0; // ohm: the lowest |Z|, or the lowest resistive part
    double frequency = 0.0;  // Hz, where
    double percent = 0.0;    // how far from Re, signed
};

// Tolerances: |Z| may dip 3 % below Re (noise, the meter's own error); the lowest resistive
// part (|Z| where there is no phase) may stay up to 10 % above Re, which the coil's losses and a
// warm coil explain.
std::optional<ReContradiction> CheckRe(const Curve& curve, double re);

} // namespace vufelor::sweep
