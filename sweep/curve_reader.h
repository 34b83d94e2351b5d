#pragma once

#include "sweep/curve.h"

#include <string_view>

namespace vufelor::sweep {

// Reads an impedance curve from the text a measurement program exports: .zma and the plain
// text exports. A UTF-8 byte-order mark is skipped; lines end in LF or CR LF. Blank lines and
// lines starting with *, # or ; are comments, and so is a column-title line (one starting with
// a letter or a quote) before the first point. Each other line is one point: frequency (Hz),
// |Z| (ohm) and optionally the phase (degrees), separated by spaces, tabs, commas or
// semicolons, with a point as the decimal mark. Throws CurveError naming the line at fault.
Curve ReadCurve(std::string_view text);

} // namespace vufelor::sweep
