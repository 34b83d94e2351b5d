#pragma once

#include "analysis/quantities.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vufelor::analysis {

// The smallest step an instrument shows for one reading: a fixed amount in the reading's unit,
// or a fraction of the reading itself (a generator's dial).
struct Resolution {
    double amount = 0.0;
    bool relative = false; // amount is a fraction of the reading
};
using Resolutions = std::array<Resolution, ReadingCount>;

// Simple instruments: a 4½-digit multimeter (0.01 Ω), a frequency display of 0.1 Hz, a ruler
// (1 mm) and a pocket scale (0.1 g). See DefaultResolutions() in uncertainty.cpp for why.
Resolutions DefaultResolutions();

// "0.1", "1%" -> a resolution; nullopt for anything else, or for a negative amount.
std::optional<Resolution> ParseResolution(std::string_view text);

// A reading's standard uncertainty: a resolution δ spreads the true value evenly over ±δ/2,
// whose standard deviation is δ/(2√3).
double StandardUncertainty(double reading, const Resolution& resolution);

// First-order propagation (GUM, 5.1.2): u(y)² = Σ (∂y/∂xi · u(xi))² over the nine readings, with
// the derivatives of the program's own formulas taken numerically. NaN where a value or one of
// its derivatives cannot be formed.
Values Uncertainties(const WindowInputs& readings, const Resolutions& resolutions);

} // namespace vufelor::analysis
