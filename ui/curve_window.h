#pragma once

#include "calc/field_access.h"

#include <string>

class QWidget;

namespace vufelor::ui {

// "Открыть" for an impedance curve (see CurveSession), then the curve window: a separate,
// non-modal window beside the main one, in Russian, with the measured |Z| and phase, the fitted
// model, F1, Fs, F2, the R12 line, the weighted curves, the fit's rating and where the fields'
// numbers came from. One per owner, kept (with the curves it remembers) for the owner's life,
// opened beside the owner (not over its fields) and brought to the front on every curve. Throws
// Failure with the error box's text; a failure changes no field and shows no window.
void OpenCurveAndShow(QWidget* owner, calc::FieldAccess& fields, const std::string& path,
                      bool withWeight);

} // namespace vufelor::ui
