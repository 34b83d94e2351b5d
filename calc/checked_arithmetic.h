#pragma once

#include <cmath>
#include <stdexcept>

namespace vufelor::calc {

// A division by zero, an invalid operation or an overflow inside a step. The operands of every
// operation are finite, so a result that is not finite means exactly one of these.
class ArithmeticFailure : public std::runtime_error {
public:
    ArithmeticFailure() : std::runtime_error("Invalid floating point operation") {}
};

// Every intermediate result of a step passes through here.
inline long double Checked(long double value) {
    if (!std::isfinite(value)) {
        throw ArithmeticFailure();
    }
    return value;
}

// Records a value: rounds it to a double, which must still be finite. A value that was not
// finite does not round to one.
inline void Record(double& field, long double value) {
    const double rounded = static_cast<double>(value);
    if (!std::isfinite(rounded)) {
        throw ArithmeticFailure();
    }
    field = rounded;
}

} // namespace vufelor::calc
