#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace vufelor::analysis {

// Every number of a driver's report: the nine readings (in the parameter file's order), the
// results of the two steps and the parameters derived from them.
enum class Quantity : std::size_t {
    Re,
    Fs,
    Rmax,
    Diameter,
    Z1k,
    F1,
    F2,
    AddedMass,
    FsLoaded,
    R12,
    Sd,
    L,
    Qms,
    Qes,
    Qts,
    Cms,
    Vas,
    Mms,
    Mmd,
    Bl,
    Rms,
    Res,
    Kms,
    EBP,
    Eta0,
    Spl1W,
    Spl2V83,
};
inline constexpr std::size_t ReadingCount = 9;
inline constexpr std::size_t QuantityCount = 27;

enum class Group { Reading, Result, Derived };

struct QuantityInfo {
    std::string_view symbol;    // as the window shows it; the key in JSON and CSV
    std::string_view symbolRu;  // as the Russian report prints it: "D", not "Diameter"
    std::string_view unit;      // English, empty for a pure number
    std::string_view unitRu;    // for the Russian report
    std::string_view meaning;   // English, for the text report's readers
    std::string_view meaningRu; // short, for the Russian report
    Group group;
};

const QuantityInfo& Info(Quantity quantity);

// One number per quantity, NaN where it could not be computed.
using Values = std::array<double, QuantityCount>;
// The nine readings as the steps take them.
using WindowInputs = std::array<double, ReadingCount>;

inline double& At(Values& values, Quantity q) {
    return values[static_cast<std::size_t>(q)];
}
inline double At(const Values& values, Quantity q) {
    return values[static_cast<std::size_t>(q)];
}
inline Quantity QuantityAt(std::size_t index) {
    return static_cast<Quantity>(index);
}

// All quantities unknown.
Values NoValues();

// A parameter file has no empty value: the window and `vufelor-cli fit -o` save 0 for the
// diameter, the weight and the resonance with it when they were not measured. True for such a 0,
// which no driver has.
bool NotMeasured(const Values& values, Quantity q);

// True for the quantities that need the moving mass, which only the weight's readings (the added
// mass and the resonance with it) give: Cms, Vas, Mms, Mmd and what is derived from them. The
// others come from the electrical readings, Fs, F1 and F2 alone.
bool NeedsMovingMass(Quantity q);

} // namespace vufelor::analysis
