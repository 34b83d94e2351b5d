#pragma once

#include "sweep/curve.h"
#include "sweep/driver_model.h"
#include "sweep/readings.h"

#include <vector>

namespace vufelor::sweep {

// The model fitted to a curve by least squares.
struct ModelFit {
    DriverModel model;
    bool lossy = false;       // the lossy inductance fitted the curve clearly better
    double relativeRms = 0.0; // RMS of the residuals, each relative to the measured |Z|
    // The curve's own relative noise, from the differences between neighbouring residuals: a
    // curve the model cannot follow leaves smooth residuals, which this does not count.
    double noise = 0.0;
    int evaluations = 0; // of the residuals, by the solver
    // Standard errors from the curvature of the sum of squares at the solution, the residuals'
    // own scatter taken as the noise: what another measurement of the same driver would vary by.
    double fsError = 0.0, qmsError = 0.0, qesError = 0.0;
};

// Where the solver starts: Re from the ohmmeter, Fs, Res and Qms from the readings, Le from the
// top of the curve.
DriverModel FitStart(const Curve& curve, const Readings& readings, double re);

// Levenberg–Marquardt from the start, over Re, Le, Res, Qms and Fs (and the exponent of the lossy
// inductance when lossy is set; the start's exponent is used as given). The residuals are the
// differences of complex impedance, or of |Z| when the curve has no phase, each relative to the
// measured |Z|, so a constant relative noise weighs every point alike. Bounded by a fixed number
// of evaluations. Throws CurveError(FitFailed) when the result is not finite and positive.
ModelFit FitFrom(const Curve& curve, const DriverModel& start, bool lossy);

// Both fits, the plain inductance and then the lossy one started from it; the lossy one is kept
// only when it explains clearly more than its extra parameter would by chance.
ModelFit FitModel(const Curve& curve, const Readings& readings, double re);

// The fit's residuals at a model and the hand-written Jacobian that the solver gets with them: a
// row per residual, a column per parameter in the order Re, Le, Res, Qms, Fs (and LeExponent
// when lossy). For checking the derivatives against the residuals.
struct FitLinearisation {
    std::vector<double> residuals;
    std::vector<std::vector<double>> jacobian; // [row][column]
};
FitLinearisation LineariseFit(const Curve& curve, const DriverModel& model, bool lossy);

} // namespace vufelor::sweep
