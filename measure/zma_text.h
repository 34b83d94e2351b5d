#pragma once

#include "sweep/curve.h"

#include <string>
#include <string_view>

namespace vufelor::measure {

// A curve as a .zma file: each line of the comment as a '*' header line, then frequency (Hz),
// |Z| (ohm) and phase (degrees) per line, with a point for the decimal mark.
std::string ZmaText(const sweep::Curve& curve, std::string_view comment);

} // namespace vufelor::measure
