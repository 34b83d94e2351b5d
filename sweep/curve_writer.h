#pragma once

#include "sweep/curve.h"

#include <string>
#include <string_view>

namespace vufelor::sweep {

// A curve as a .zma file, which ReadCurve reads back exactly: each line of the comment as a '*'
// comment line, then frequency (Hz), |Z| (ohm) and phase (degrees) per line, with a point for the
// decimal mark.
std::string ZmaText(const Curve& curve, std::string_view comment);

} // namespace vufelor::sweep
