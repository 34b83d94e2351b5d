#pragma once

#include "calc/field_access.h"
#include "sweep/curve.h"
#include "sweep/model_fit.h"
#include "sweep/readings.h"

#include <optional>
#include <string>
#include <vector>

namespace vufelor::ui {

// What the curve window shows: the curves opened, the readings, the fit and what the fields got.
struct CurveView {
    std::optional<sweep::Curve> free;
    std::optional<sweep::CurveReadings> readings; // of the free curve
    std::vector<sweep::Curve> weighted;           // in the order opened
    std::vector<double> masses;                   // g, one per weighted curve; 0 when not typed
    std::optional<sweep::ModelFit> fit;           // of all the curves, when it could be made
    std::string note;                             // in Russian: where the fields' numbers came from
};

// "Открыть" for impedance curves, remembering the free-air curve for the weighted ones opened
// after it.
//
// A free-air curve fills Fs, Rmax, F1, F2 and Z1k (when the curve reaches 1000 Hz). When the
// model fits it Good or better, they are the fitted driver's readings (its motional part without
// the coil, so that both "Ok" steps give back the fit's Qms and Qes; Z1k as measured); otherwise
// the hand readings. A weighted curve fills FsLoaded: from the joint fit with the free curve
// opened before it, with the weight typed in its field, when that fit is good; otherwise from its
// peak. Either needs Re, typed in first. Throws Failure with the error box's text; a failure
// changes no field.
class CurveSession {
public:
    void Open(calc::FieldAccess& fields, const std::string& path, bool withWeight);
    const CurveView& view() const { return view_; }

private:
    void OpenFree(calc::FieldAccess& fields, sweep::Curve curve, double re);
    void OpenWeighted(calc::FieldAccess& fields, sweep::Curve curve, double re, double mass);

    CurveView view_;
    double re_ = 0.0; // the Re the free curve was read with
};

} // namespace vufelor::ui
