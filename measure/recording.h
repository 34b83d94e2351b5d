#pragma once

#include <vector>

namespace vufelor::measure {

// Two inputs recorded together, full scale ±1: L on the generator side of the reference
// resistor, R on the driver's side.
struct Recording {
    double sampleRate = 0.0;
    std::vector<float> left, right;
};

} // namespace vufelor::measure
