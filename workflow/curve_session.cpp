/*
 * Keeps the curves of the driver being measured and works out from them what goes into the
 * window's fields. Each open builds the next set of curves in a local variable, fits it, lets
 * DecideFields choose between the fit and the readings off the points, and only then replaces the
 * session's state. FillFields writes decided readings out; the session itself touches no field.
 */
#include "workflow/curve_session.h"

#include "calc/field_names.h"
#include "calc/field_numbers.h"
#include "sweep/curve_error.h"
#include "sweep/fitted_readings.h"
#include "sweep/reading_fields.h"

#include <utility>

namespace vufelor::workflow {
namespace {

std::optional<sweep::ModelFit> TryFit(const DriverCurves& curves) {
    if (!curves.free) {
        return std::nullopt;
    }
    // A failed fit is an ordinary result here: it becomes nullopt and the readings off the points
    // are used. Exceptions other than CurveError pass through.
    try {
        return FitCurves(curves);
    } catch (const sweep::CurveError&) {
        return std::nullopt;
    }
}

// Where the readings off the points stand in for the fit's.
Source HandReadingsBecause(const std::optional<sweep::ModelFit>& fit) {
    return fit ? Source::FitNotGood : Source::NoFit;
}

// The latest weighted curve's resonance: the fit's when its weight is known and the fit is
// good, else its peak.
void DecideLoaded(const DriverCurves& curves, const std::optional<sweep::ModelFit>& fit, bool good,
                  CurveOutcome& outcome) {
    const LoadedCurve& latest = curves.weighted.back();
    outcome.fields.fsLoaded = latest.peak.Fs;
    if (latest.mass > 0) {
        outcome.fields.mass = latest.mass;
    }
    if (!curves.free) {
        outcome.loadedSource = Source::NoFreeCurve;
    } else if (!(latest.mass > 0)) {
        outcome.loadedSource = Source::WeightNotTyped;
    } else if (good) {
        // The latest curve has its weight, so it is the last one in the fit.
        outcome.fields.fsLoaded = fit->loadedFs.back();
        outcome.loadedSource = Source::FittedModel;
    } else {
        outcome.loadedSource = HandReadingsBecause(fit);
    }
}

} // namespace

void SetFreeCurve(DriverCurves& curves, sweep::Curve free) {
    // The readings must be taken before free is moved away; and if FindReadings throws, curves is
    // still as it was.
    curves.readings = sweep::FindReadings(free, curves.re);
    curves.free = std::move(free);
}

void AddWeightedCurve(DriverCurves& curves, sweep::Curve curve, double mass) {
    // Read before curve is moved into the new entry, so a throw adds nothing.
    const sweep::CurveReadings peak = sweep::FindResonance(curve, curves.re);
    curves.weighted.push_back({std::move(curve), mass, peak});
}

std::vector<sweep::WeightedCurve> FittedWeights(const DriverCurves& curves) {
    std::vector<sweep::WeightedCurve> weights;
    for (const LoadedCurve& loaded : curves.weighted) {
        if (loaded.mass > 0) {
            // The entry points into curves.weighted, so it holds only while that vector stays
            // unchanged. Weights of 5, 0 and 10 g give two entries, 5 and 10.
            weights.push_back({&loaded.curve, loaded.mass});
        }
    }
    return weights;
}

sweep::ModelFit FitCurves(const DriverCurves& curves) {
    if (!curves.free) {
        throw sweep::CurveError(sweep::CurveProblem::FitFailed);
    }
    return sweep::FitModel(*curves.free, curves.readings, curves.re, FittedWeights(curves));
}

CurveOutcome DecideFields(const DriverCurves& curves, std::optional<sweep::ModelFit> fit) {
    CurveOutcome outcome;
    const bool good = fit && sweep::FitGoodForFields(*fit);
    if (curves.free) {
        outcome.fields.free =
            good ? sweep::FittedReadings(*fit, curves.readings.Z1k) : curves.readings;
        outcome.freeSource = good ? Source::FittedModel : HandReadingsBecause(fit);
    }
    if (!curves.weighted.empty()) {
        DecideLoaded(curves, fit, good, outcome);
    }
    // The checks still read fit, so it is moved into the outcome only afterwards.
    outcome.checks = CheckCurves(curves.free ? &*curves.free : nullptr, curves.readings, curves.re,
                                 FittedWeights(curves), fit);
    outcome.fit = std::move(fit);
    return outcome;
}

void FillFields(calc::FieldAccess& fields, const FieldReadings& readings) {
    // Emptying comes first, so that an FsLoaded reading written below is not wiped.
    if (readings.clearWeight) {
        fields.setText(calc::field::AddedMass, "");
        fields.setText(calc::field::FsLoaded, "");
    }
    if (readings.free) {
        sweep::FillReadings(fields, *readings.free);
    }
    if (readings.fsLoaded) {
        sweep::ShowReading(fields, calc::field::FsLoaded, *readings.fsLoaded);
    }
}

const CurveOutcome& CurveSession::OpenFree(sweep::Curve curve, double re) {
    // Weighted curves opened first, with this Re, are this driver's; anything else was the
    // earlier driver's.
    const bool joins = !curves_.free && curves_.re == re;
    DriverCurves next = joins ? curves_ : DriverCurves{};
    next.re = re;
    SetFreeCurve(next, std::move(curve));
    // Taken from curves_ before it is replaced. After a weighted curve read with Re 6.2, a free
    // one with 6.0 gives true; the first curve of a session gives false, as there is nothing to
    // drop.
    const bool newDriver = !joins && (curves_.free || !curves_.weighted.empty());

    outcome_ = DecideFields(next, TryFit(next));
    outcome_.newDriver = newDriver;
    outcome_.fields.clearWeight = newDriver;
    curves_ = std::move(next);
    return outcome_;
}

const CurveOutcome& CurveSession::OpenWeighted(sweep::Curve curve, double re, double mass) {
    const bool sameRe = curves_.re == re;
    const bool freeLeftOut = curves_.free && !sameRe;
    DriverCurves next = sameRe ? curves_ : DriverCurves{};
    next.re = re;
    AddWeightedCurve(next, std::move(curve), mass);

    outcome_ = DecideFields(next, TryFit(next));
    // next has no free curve then, so DecideFields answered NoFreeCurve; only the session knows
    // that there was one and that it was dropped.
    if (freeLeftOut) {
        outcome_.loadedSource = Source::FreeReadWithOtherRe;
    }
    curves_ = std::move(next);
    return outcome_;
}

} // namespace vufelor::workflow
