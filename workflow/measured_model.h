#pragma once

#include "sweep/curve.h"
#include "sweep/driver_model.h"

#include <optional>

namespace vufelor::workflow {

// Why a measured curve has a model over it, or why not.
enum class ModelState {
    Fitted,      // the model is fitted to the curve
    NoResonance, // the curve is flat: a resistor, or a driver not connected
    NoRe,        // the fit holds Re, and no Re measured with an ohmmeter was given
    NotFound,    // the resonance or its readings are not inside the curve
};

struct MeasuredModel {
    ModelState state = ModelState::NoResonance;
    std::optional<sweep::DriverModel> model; // when Fitted
};

// The model over a measured curve (or the part of it swept so far), for the measurement window
// to draw. The fit holds Re at re, the ohmmeter's value: a value read off the curve would be
// held as if measured and would shift Qes with it.
MeasuredModel ModelOfMeasuredCurve(const sweep::Curve& curve, std::optional<double> re);

} // namespace vufelor::workflow
