#pragma once

#include "measure/measure_error.h"

#include <QString>

namespace vufelor::measure_window {

// The measurement's problems as the window says them.
QString RussianMessage(const measure::MeasureError& error);

} // namespace vufelor::measure_window
