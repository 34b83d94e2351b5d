#pragma once

#include "sweep/curve_error.h"

#include <string>

namespace vufelor::ui {

// A number in the curve window's Russian words: `digits` significant digits, a decimal comma,
// thousands set apart.
std::string CurveNumber(double value, int digits = 4);

// The error box's words for a curve that cannot be used, in the window's language. UTF-8.
std::string CurveMessage(const sweep::CurveError& error);

// The words for a file that is plainly no text, whichever way it was opened: as a curve or as a
// parameter file (or named when the program started), it is neither.
inline constexpr const char* NotTextMessage =
    "Файл не текстовый (PDF, рисунок или другой двоичный файл): это не импедансная кривая и не "
    "файл параметров";

} // namespace vufelor::ui
