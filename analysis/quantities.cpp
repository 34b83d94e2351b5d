/*
 * Describes the quantities of a report and tells apart the reasons a value may be absent. A
 * constant table, indexed by the enum's number, gives names, units and group; a Values array uses
 * the same index, so a number and its description meet through one Quantity. NaN stands for an
 * unknown value, while a saved 0 in three of the readings stands for one that was not taken, and
 * NotMeasured and NeedsMovingMass let callers explain such gaps.
 */
#include "analysis/quantities.h"

#include <limits>

namespace vufelor::analysis {
namespace {

using enum Group;

// Rows must stand in the enum's order, since Info looks them up by position. The array type
// rejects a surplus row, but a forgotten one would leave an empty entry at the end. The first
// column is unique; the Russian symbol is not, as both sensitivities print "SPL".
constexpr std::array<QuantityInfo, QuantityCount> Table = {{
    {"Re", "Re", "ohm", "Ом", "voice-coil resistance", "сопр. катушки", Reading},
    {"Fs", "Fs", "Hz", "Гц", "resonance frequency", "резонанс", Reading},
    {"Rmax", "Rmax", "ohm", "Ом", "impedance at Fs", "сопр. на Fs", Reading},
    {"Diameter", "D", "m", "м", "diaphragm diameter", "диаметр", Reading},
    {"Z1k", "Z", "ohm", "Ом", "impedance at 1000 Hz", "сопр. на 1 кГц", Reading},
    {"F1", "F1", "Hz", "Гц", "frequency below Fs at R12", "ниже Fs при R12", Reading},
    {"F2", "F2", "Hz", "Гц", "frequency above Fs at R12", "выше Fs при R12", Reading},
    {"AddedMass", "m", "g", "г", "added weight", "масса грузика", Reading},
    {"FsLoaded", "F`s", "Hz", "Гц", "resonance with the weight", "резонанс с грузиком", Reading},
    {"R12", "R12", "ohm", "Ом", "impedance at F1 and F2", "сопр. на F1 и F2", Result},
    {"Sd", "Sd", "m2", "м²", "diaphragm area", "площадь диффузора", Result},
    {"L", "L", "mH", "мГн", "voice-coil inductance", "индуктивность", Result},
    {"Qms", "Qms", "", "", "mechanical Q", "мех. добротность", Result},
    {"Qes", "Qes", "", "", "electrical Q", "эл. добротность", Result},
    {"Qts", "Qts", "", "", "total Q", "полная добротность", Result},
    {"Cms", "Cms", "m/N", "м/Н", "suspension compliance", "гибкость подвеса", Result},
    {"Vas", "Vas", "L", "л", "equivalent volume", "экв. объём", Result},
    {"Mms", "Mms", "g", "г", "moving mass with air load", "масса с воздухом", Result},
    {"Mmd", "Mmd", "g", "г", "moving mass without air load", "масса без воздуха", Result},
    {"Bl", "Bl", "T*m", "Тл·м", "force factor", "силовой фактор", Derived},
    {"Rms", "Rms", "kg/s", "кг/с", "mechanical resistance", "мех. сопротивление", Derived},
    {"Res", "Res", "ohm", "Ом", "motional resistance at Fs", "Rmax − Re", Derived},
    {"Kms", "Kms", "N/m", "Н/м", "suspension stiffness", "жёсткость подвеса", Derived},
    {"EBP", "EBP", "Hz", "Гц", "efficiency bandwidth product", "Fs/Qes", Derived},
    {"eta0", "η0", "%", "%", "reference efficiency", "КПД", Derived},
    {"SPL_1W", "SPL", "dB", "дБ", "sensitivity, half space, 1 W / 1 m", "1 Вт / 1 м", Derived},
    {"SPL_2.83V", "SPL", "dB", "дБ", "sensitivity, half space, 2.83 V / 1 m", "2,83 В / 1 м",
     Derived},
}};

} // namespace

// The reference points into the constant table and stays valid for the whole run. The argument
// must be a real enumerator, because the index is not checked.
const QuantityInfo& Info(Quantity quantity) {
    return Table[static_cast<std::size_t>(quantity)];
}

// Starting from NaN means a quantity nobody fills in reads as unknown, not as a plausible 0.
Values NoValues() {
    Values values;
    values.fill(std::numeric_limits<double>::quiet_NaN());
    return values;
}

// A NaN compares unequal to 0, so a failed or infinite reading is not taken for an unmeasured one.
// A 0 in another reading, such as Fs, gives false as well.
bool NotMeasured(const Values& values, Quantity q) {
    return (q == Quantity::Diameter || q == Quantity::AddedMass || q == Quantity::FsLoaded) &&
           At(values, q) == 0;
}

// Res (Rmax − Re) and EBP (Fs/Qes) are derived too but give false, because they need no mass. A
// newly added quantity falls to the default, so one that depends on Mms, Cms or Vas must be listed
// here.
bool NeedsMovingMass(Quantity q) {
    switch (q) {
    case Quantity::Cms:
    case Quantity::Vas:
    case Quantity::Mms:
    case Quantity::Mmd:
    case Quantity::Bl:  // Bl² = ωs·Mms·Re/Qes
    case Quantity::Rms: // ωs·Mms/Qms
    case Quantity::Kms: // 1/Cms
    case Quantity::Eta0:
    case Quantity::Spl1W:
    case Quantity::Spl2V83: // η0 and the sensitivities from Vas
        return true;
    default:
        return false;
    }
}

} // namespace vufelor::analysis
