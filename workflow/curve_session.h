#pragma once

#include "calc/field_access.h"
#include "sweep/curve.h"
#include "sweep/model_fit.h"
#include "sweep/readings.h"
#include "workflow/curve_checks.h"

#include <optional>
#include <vector>

namespace vufelor::workflow {

// A curve of the driver measured with a weight on its cone.
struct LoadedCurve {
    sweep::Curve curve;
    double mass = 0.0;         // g; 0 when the weight was not typed
    sweep::CurveReadings peak; // its resonance off the points (Fs and Rmax only)
};

// The curves of one driver, all read with one Re.
struct DriverCurves {
    double re = 0.0;
    std::optional<sweep::Curve> free;
    sweep::CurveReadings readings;     // of the free curve, off its points; set with free
    std::vector<LoadedCurve> weighted; // in the order opened: the last one's weight is the field's
};

// Reads the free curve's readings with curves.re and makes it the driver's free curve. Throws
// CurveError, changing nothing, when a reading is not inside the curve.
void SetFreeCurve(DriverCurves& curves, sweep::Curve free);

// Reads the weighted curve's resonance with curves.re and adds it after the others. mass is in
// g, 0 when not known. Throws CurveError, changing nothing, when the curve has no resonance.
void AddWeightedCurve(DriverCurves& curves, sweep::Curve curve, double mass);

// The weighted curves that the fit can use: those whose weight is known, in their order.
std::vector<sweep::WeightedCurve> FittedWeights(const DriverCurves& curves);

// The model fitted to every curve of the driver at once: the free curve and each weighted curve
// of FittedWeights. Needs the free curve. Throws CurveError when no usable model comes out.
sweep::ModelFit FitCurves(const DriverCurves& curves);

// Where the numbers for a group of fields came from, and why.
enum class Source {
    FittedModel, // the fit of all the curves is Good or Excellent: the fitted driver's readings
    FitNotGood,  // the fit is only Fair or Poor: the readings off the curves' points
    NoFit,       // the model could not be fitted: the readings off the points
    // FsLoaded only, each the weighted curve's peak:
    NoFreeCurve,         // no free-air curve to fit with
    FreeReadWithOtherRe, // the free-air curve was read with another Re, so it was left out
    WeightNotTyped,      // the weight of the latest weighted curve is not known
};

// What the curves put into the fields.
struct FieldReadings {
    // Fs, Rmax, F1, F2 and, when the free curve reaches 1000 Hz, Z1k (as measured either way).
    std::optional<sweep::CurveReadings> free;
    // The latest weighted curve's resonance, Hz, and its weight (g, when known): the fields hold
    // one weight, and the latest curve opened is the one it was typed for.
    std::optional<double> fsLoaded;
    std::optional<double> mass;
    // A new driver: AddedMass and FsLoaded are emptied, as they were the earlier driver's.
    bool clearWeight = false;
};

struct CurveOutcome {
    FieldReadings fields;
    Source freeSource = Source::NoFit;   // when fields.free
    Source loadedSource = Source::NoFit; // when fields.fsLoaded
    // The free curve started a new driver: the earlier driver's weighted curves were dropped and
    // its weight and FsLoaded are to be emptied.
    bool newDriver = false;
    std::optional<sweep::ModelFit> fit; // of every curve in the fit; its rating says how well
    CurveChecks checks;
};

// The one rule for what the curves put into the fields: the fitted driver's readings when the
// fit of all the curves (fit, from FitCurves; nullopt when it failed or there was no free curve)
// is Good or better, else the readings off the points. FsLoaded is the latest weighted curve's,
// from the fit when its weight is known and the fit is good, else from its peak.
CurveOutcome DecideFields(const DriverCurves& curves, std::optional<sweep::ModelFit> fit);

// Puts the readings into the fields, with the fields' separator. The weight's field is the
// user's and is only ever emptied.
void FillFields(calc::FieldAccess& fields, const FieldReadings& readings);

// The curves of the driver being measured, as the window opens them one by one.
//
// A free-air curve starts a new driver unless only weighted curves read with the same Re came
// before it, which it joins (the user may measure either first). A weighted curve joins the
// driver; read with another Re than the driver's, it starts one of its own, without a free
// curve. Every open fits all the driver's curves again and decides the fields anew, so that the
// outcome depends on the curves opened, not on their order. Throws CurveError, changing nothing,
// when the curve has no readings.
class CurveSession {
public:
    const CurveOutcome& OpenFree(sweep::Curve curve, double re);
    // mass in g; 0 when the weight was not typed.
    const CurveOutcome& OpenWeighted(sweep::Curve curve, double re, double mass);

    const DriverCurves& curves() const { return curves_; }
    const CurveOutcome& outcome() const { return outcome_; }

private:
    DriverCurves curves_;
    CurveOutcome outcome_;
};

} // namespace vufelor::workflow
