#pragma once

#include "analysis/quantities.h"

#include <array>
#include <optional>
#include <string_view>

namespace vufelor::analysis {

// A unit the user may have typed a reading in instead of the program's own.
struct OtherUnit {
    std::string_view name;   // "cm"
    std::string_view nameRu; // "см"
    double inProgramUnit;    // one of it in the program's unit: 0.01 for cm where the unit is m
};

// What loudspeakers have, generously: a reading outside it is far more likely a slip of the
// unit than a driver. `typical` is a common driver's value, to tell which other unit a slip was
// in when more than one would bring the reading into the range.
struct PlausibleRange {
    std::string_view checkId;
    Quantity quantity;
    double low;
    double high;
    double typical;
    std::array<OtherUnit, 2> otherUnits;
};

// The one place these bounds are kept. Diameter in metres: from an earphone's 5 mm capsule to a
// 60-inch subwoofer. Weight in grams: a piece of putty on a tweeter to a few kilograms on the
// largest cone. Resistances in ohms: a car subwoofer's coils in parallel to the old field-coil
// and line-transformer drivers; the impedance peak of a light high-Q driver reaches kilohms.
inline constexpr std::array<PlausibleRange, 5> PlausibleRanges = {{
    {"diameter-range",
     Quantity::Diameter,
     0.005,
     1.6,
     0.15,
     {{{"cm", "см", 0.01}, {"mm", "мм", 0.001}}}},
    {"weight-range",
     Quantity::AddedMass,
     0.05,
     5000,
     20,
     {{{"kg", "кг", 1000}, {"mg", "мг", 0.001}}}},
    {"re-range", Quantity::Re, 0.1, 1000, 6, {{{"kOhm", "кОм", 1000}, {"mOhm", "мОм", 0.001}}}},
    {"rmax-range",
     Quantity::Rmax,
     0.1,
     20000,
     40,
     {{{"kOhm", "кОм", 1000}, {"mOhm", "мОм", 0.001}}}},
    {"z1k-range", Quantity::Z1k, 0.1, 10000, 8, {{{"kOhm", "кОм", 1000}, {"mOhm", "мОм", 0.001}}}},
}};

// The other unit that brings a value outside its range into it, the one nearest the typical
// driver where both do; nullopt when neither does or the value is inside.
std::optional<OtherUnit> LikelyUnit(const PlausibleRange& range, double value);

} // namespace vufelor::analysis
