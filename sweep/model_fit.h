#pragma once

#include "sweep/curve.h"
#include "sweep/driver_model.h"
#include "sweep/readings.h"

#include <optional>
#include <string>
#include <vector>

namespace vufelor::sweep {

// How well the model follows a curve: its residual against the curve's own noise.
enum class FitRating { Excellent, Good, Fair, Poor };

// The same driver measured with a weight added to its cone.
struct WeightedCurve {
    const Curve* curve = nullptr;
    double mass = 0.0; // g, > 0
};

// The band fitted ends at this multiple of the free curve's resonance. Far above it the coil
// alone makes the impedance, and where a coil model misses it, the fit bends the driver to make up
// for it: on simulated drivers with an R–L ladder coil, fitted to 20 kHz, Qms came out up to 3 %
// high, to 50·Fs within 0.75 % (docs/driver-model.md).
inline constexpr double FittedBand = 50;

// What the fit is asked to do: which coil, with or without the suspension's creep, up to where.
struct ModelChoice {
    CoilKind coil = CoilKind::SemiLR3;
    bool creep = true;
    // The highest frequency fitted, as a multiple of the free curve's resonance; 0 for the whole
    // curve.
    double bandTop = FittedBand;
};

// The model fitted to one or more curves of one driver by least squares, Re held at the
// ohmmeter's value.
struct ModelFit {
    DriverModel model;
    ModelChoice choice;
    double bandTop = 0.0;     // Hz: the highest frequency fitted
    double relativeRms = 0.0; // RMS of the residuals, each relative to the measured |Z|
    // The curves' own relative noise, from the differences between neighbouring residuals: a
    // curve the model cannot follow leaves smooth residuals, which this does not count.
    double noise = 0.0;
    FitRating rating = FitRating::Poor;
    int evaluations = 0; // of the residuals, by the solver
    // Standard errors from the curvature of the sum of squares at the solution, the residuals'
    // own scatter taken as the noise: what another measurement of the same driver would vary by.
    // Not finite when the curves cannot tell the parameter.
    double fsError = 0.0, qmsError = 0.0, qesError = 0.0;
    // With weighted curves: the moving mass, g, shared by all the curves, and each weighted
    // curve's resonance in the fitted model. Qms is the free curve's.
    std::optional<double> mms;
    double mmsError = 0.0;
    std::vector<double> loadedFs;
};

// The rating of a residual against a noise. Residuals below NoiseFloor count as that much noise:
// a model that misses a curve by less than that moves no parameter noticeably, and a curve
// simulated without noise has none to measure against.
inline constexpr double NoiseFloor = 0.005;
// The rating is Excellent up to 1.5 times the noise (or the floor), Good up to 3, Fair up to
// PoorRatio, Poor beyond.
inline constexpr double PoorRatio = 6;
FitRating RateFit(double relativeRms, double noise);
const char* RatingName(FitRating rating); // "Excellent", ...
// The windows' word for the rating, which agrees with "подгонка": "отличная", ...
std::string RussianRatingWord(FitRating rating);

// The fitted model's name for a person, not the driver's: "semi-inductance", "semi-inductance and
// creep", ...
std::string FitModelName(const ModelChoice& choice);
// The same in the windows' words: "полуиндуктивность и звено R3‖L3", ...
std::string RussianFitModelName(const ModelChoice& choice);

// Fits the model to the free curve and the weighted ones, all sharing every parameter but the
// moving mass: a weight changes the mass alone, and the suspension's creep is what makes its
// loss depend on the frequency that the weight moves. Re is held. The solver starts from the
// readings of the free curve. The residuals are the differences of complex impedance, or of |Z|
// when a curve has no phase, each relative to the measured |Z|, so a constant relative noise weighs
// every point alike. Throws CurveError(FitFailed) when no usable model comes out.
ModelFit FitDriver(const Curve& free, const std::vector<WeightedCurve>& weighted,
                   const CurveReadings& readings, double re, ModelChoice choice);

// The model the program uses: the semi-inductance with one more eddy-current section, Re held.
ModelFit FitModel(const Curve& curve, const CurveReadings& readings, double re,
                  const std::vector<WeightedCurve>& weighted = {});

// The coil model next in line: the semi-inductance alone, the runner-up on the real curves. How
// far it moves Fs, Qms, Qes and Mms from FitModel's says what the choice of coil model is worth,
// which the statistical errors leave out (on a woofer with a large coil, Qms by several percent).
inline constexpr ModelChoice RunnerUpChoice{CoilKind::Semi, true};

} // namespace vufelor::sweep
