#pragma once

#include "calc/field_access.h"
#include "workflow/curve_session.h"

#include <string>
#include <vector>

namespace vufelor::ui {

// "Открыть" for impedance curves: reads the file, Re and the weight from their fields, lets
// workflow::CurveSession decide what the curves of the driver put into the fields (all of them
// fitted at once; the fitted driver's readings when the fit is Good or better, else the hand
// readings; a free-air curve after another starts a new driver) and words the outcome for the
// curve window. Re must be typed first; the weight before its curve is opened. Throws Failure
// with the error box's text; a failure changes no field.
class CurveSession {
public:
    void Open(calc::FieldAccess& fields, const std::string& path, bool withWeight);

    const workflow::CurveSession& curves() const { return session_; }
    // In Russian: where the fields' numbers came from, one line each.
    const std::vector<std::string>& notes() const { return notes_; }

private:
    workflow::CurveSession session_;
    std::vector<std::string> notes_;
};

} // namespace vufelor::ui
