#pragma once

#include "sweep/curve_error.h"

#include <string>

namespace vufelor::ui {

// The error box's words for a curve that cannot be used, in the window's language. UTF-8.
std::string CurveMessage(const sweep::CurveError& error);

} // namespace vufelor::ui
