#include "analysis/quantities.h"

#include <limits>

namespace vufelor::analysis {
namespace {

using enum Group;

constexpr std::array<QuantityInfo, QuantityCount> Table = {{
    {"Re", "ohm", "Ом", "voice-coil resistance", "сопр. катушки", Reading},
    {"Fs", "Hz", "Гц", "resonance frequency", "резонанс", Reading},
    {"Rmax", "ohm", "Ом", "impedance at Fs", "сопр. на Fs", Reading},
    {"Diameter", "m", "м", "diaphragm diameter", "диаметр", Reading},
    {"Z1k", "ohm", "Ом", "impedance at 1000 Hz", "сопр. на 1 кГц", Reading},
    {"F1", "Hz", "Гц", "frequency below Fs at R12", "ниже Fs при R12", Reading},
    {"F2", "Hz", "Гц", "frequency above Fs at R12", "выше Fs при R12", Reading},
    {"AddedMass", "g", "г", "added weight", "масса грузика", Reading},
    {"FsLoaded", "Hz", "Гц", "resonance with the weight", "резонанс с грузиком", Reading},
    {"R12", "ohm", "Ом", "impedance at F1 and F2", "сопр. на F1 и F2", Result},
    {"Sd", "m2", "м²", "diaphragm area", "площадь диффузора", Result},
    {"L", "mH", "мГн", "voice-coil inductance", "индуктивность", Result},
    {"Qms", "", "", "mechanical Q", "мех. добротность", Result},
    {"Qes", "", "", "electrical Q", "эл. добротность", Result},
    {"Qts", "", "", "total Q", "полная добротность", Result},
    {"Cms", "m/N", "м/Н", "suspension compliance", "гибкость подвеса", Result},
    {"Vas", "L", "л", "equivalent volume", "экв. объём", Result},
    {"Mms", "g", "г", "moving mass with air load", "масса с воздухом", Result},
    {"Mmd", "g", "г", "moving mass without air load", "масса без воздуха", Result},
    {"Bl", "T*m", "Тл·м", "force factor", "силовой фактор", Derived},
    {"Rms", "kg/s", "кг/с", "mechanical resistance", "мех. сопротивление", Derived},
    {"Res", "ohm", "Ом", "motional resistance at Fs", "Rmax − Re", Derived},
    {"Kms", "N/m", "Н/м", "suspension stiffness", "жёсткость подвеса", Derived},
    {"EBP", "Hz", "Гц", "efficiency bandwidth product", "Fs/Qes", Derived},
    {"eta0", "%", "%", "reference efficiency", "КПД", Derived},
    {"SPL_1W", "dB", "дБ", "sensitivity, half space, 1 W / 1 m", "1 Вт / 1 м", Derived},
    {"SPL_2.83V", "dB", "дБ", "sensitivity, half space, 2.83 V / 1 m", "2,83 В / 1 м", Derived},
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

bool NotMeasured(const Values& values, Quantity q) {
    return (q == Quantity::Diameter || q == Quantity::AddedMass || q == Quantity::FsLoaded) &&
           At(values, q) == 0;
}

} // namespace vufelor::analysis
