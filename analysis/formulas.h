#pragma once

#include "analysis/air.h"
#include "analysis/quantities.h"

namespace vufelor::analysis {

// The two steps' formulas with the program's own constants, straight from the readings, at
// extended precision and without field texts: NaN where a step would fail. The report takes
// its values from the steps themselves; this serves the derivatives of the uncertainty, which
// need the formulas many times per driver. A test keeps the two in agreement.
Values StepsByFormula(const WindowInputs& readings);

// What Small's derived parameters are computed from, in the record's units.
struct SmallInputs {
    double re = 0.0;   // ohm
    double rmax = 0.0; // ohm
    double fs = 0.0;   // Hz
    double qms = 0.0;
    double qes = 0.0;
    double cms = 0.0; // m/N
    double mms = 0.0; // g
    double vas = 0.0; // L
};

// Small's derived parameters at extended precision, not rounded and not checked: a value may
// come out infinite or not a number, and each caller says what that means to it.
struct SmallParameters {
    long double bl;      // T·m
    long double rms;     // kg/s
    long double res;     // ohm
    long double kms;     // N/m
    long double ebp;     // Hz
    long double eta0;    // a fraction
    long double spl1W;   // dB, half space, 1 W / 1 m
    long double spl2V83; // dB, half space, 2.83 V / 1 m
};
SmallParameters DeriveSmall(const SmallInputs& inputs, const Air& air);

// Fills the derived parameters from the readings and results already in the values, in the
// given air; NaN for each that is not a finite number.
void DeriveParameters(Values& values, const Air& air);

} // namespace vufelor::analysis
