#include "sweep/reading_fields.h"

#include "calc/field_numbers.h"

#include <cmath>

namespace vufelor::sweep {

void ShowReading(calc::FieldAccess& fields, std::string_view name, double value) {
    if (std::isfinite(value) && value != 0) {
        const double scale = std::pow(
            10.0, ReadingDigits - 1 - static_cast<int>(std::floor(std::log10(std::abs(value)))));
        value = std::round(value * scale) / scale;
    }
    calc::ShowNumber(fields, name, value);
}

void FillReadings(calc::FieldAccess& fields, const CurveReadings& readings) {
    ShowReading(fields, calc::field::Fs, readings.Fs);
    ShowReading(fields, calc::field::Rmax, readings.Rmax);
    ShowReading(fields, calc::field::F1, readings.F1);
    ShowReading(fields, calc::field::F2, readings.F2);
    if (readings.Z1k) {
        ShowReading(fields, calc::field::Z1k, *readings.Z1k);
    }
}

void FillLoadedResonance(calc::FieldAccess& fields, const CurveReadings& loaded) {
    ShowReading(fields, calc::field::FsLoaded, loaded.Fs);
}

} // namespace vufelor::sweep
