#pragma once

#include "sweep/curve.h"

#include <string_view>

namespace vufelor::sweep {

// Reads an impedance curve from the text a measurement program exports: .zma and the plain
// text exports. A UTF-8 byte-order mark is skipped; lines end in LF or CR LF. Blank lines and
// lines starting with *, # or ; are comments. Every line before the first point is a header and
// skipped, whatever it holds (counted in skippedLines unless it is a comment). Each other line is
// one point: frequency (Hz), |Z| (ohm) and optionally the phase, separated by spaces, tabs,
// commas or semicolons, with a point as the decimal mark; or, when the first point reads only
// that way, with a comma as the decimal mark and no comma between the numbers.
//
// The phase is in degrees, or in radians when the last header line titles its column with
// "rad", or when all phases stay within ±(π/2 + 0.1) while |Z| has a resonance (its highest
// point at least 1.5 times its lowest): a driver's phase in degrees swings by tens of degrees
// around a resonance. Radians are converted to degrees.
//
// Throws CurveError naming the line at fault, or, before any line is read, NotText for a file
// that is plainly binary (calc::IsPlainlyBinary).
Curve ReadCurve(std::string_view text);

} // namespace vufelor::sweep
