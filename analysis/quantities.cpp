#include "analysis/quantities.h"

#include <limits>

namespace vufelor::analysis {
namespace {

using enum Group;

constexpr std::array<QuantityInfo, QuantityCount> Table = {{
    {"Re", "ohm", "Ом", "voice-coil resistance", Reading},
    {"Fs", "Hz", "Гц", "resonance frequency", Reading},
    {"Rmax", "ohm", "Ом", "impedance at Fs", Reading},
    {"Diameter", "m", "м", "diaphragm diameter", Reading},
    {"Z1k", "ohm", "Ом", "impedance at 1000 Hz", Reading},
    {"F1", "Hz", "Гц", "frequency below Fs at R12", Reading},
    {"F2", "Hz", "Гц", "frequency above Fs at R12", Reading},
    {"AddedMass", "g", "г", "added weight", Reading},
    {"FsLoaded", "Hz", "Гц", "resonance with the weight", Reading},
    {"R12", "ohm", "Ом", "impedance at F1 and F2", Result},
    {"Sd", "m2", "м²", "diaphragm area", Result},
    {"L", "mH", "мГн", "voice-coil inductance", Result},
    {"Qms", "", "", "mechanical Q", Result},
    {"Qes", "", "", "electrical Q", Result},
    {"Qts", "", "", "total Q", Result},
    {"Cms", "m/N", "м/Н", "suspension compliance", Result},
    {"Vas", "L", "л", "equivalent volume", Result},
    {"Mms", "g", "г", "moving mass with air load", Result},
    {"Mmd", "g", "г", "moving mass without air load", Result},
    {"Bl", "T*m", "Тл·м", "force factor", Derived},
    {"Rms", "kg/s", "кг/с", "mechanical resistance", Derived},
    {"Res", "ohm", "Ом", "motional resistance at Fs", Derived},
    {"Kms", "N/m", "Н/м", "suspension stiffness", Derived},
    {"EBP", "Hz", "Гц", "efficiency bandwidth product", Derived},
    {"eta0", "%", "%", "reference efficiency", Derived},
    {"SPL_1W", "dB", "дБ", "sensitivity, half space, 1 W / 1 m", Derived},
    {"SPL_2.83V", "dB", "дБ", "sensitivity, half space, 2.83 V / 1 m", Derived},
}};

} // namespace

const QuantityInfo& Info(Quantity quantity) {
    return Table[static_cast<std::size_t>(quantity)];
}

Values NoValues() {
    Values values;
    values.fill(std::numeric_limits<double>::quiet_NaN());
    return values;
}

} // namespace vufelor::analysis
