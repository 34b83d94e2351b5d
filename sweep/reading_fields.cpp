/*
 * Writes a curve's readings into named fields, rounding each finite value by a trip through text
 * first.
 */
#include "sweep/reading_fields.h"

#include "calc/field_numbers.h"
#include "calc/number_text.h"

#include <cmath>

namespace vufelor::sweep {

void ShowReading(calc::FieldAccess& fields, std::string_view name, double value) {
    if (std::isfinite(value)) {
        // At six digits 42.123456 becomes 42.1235; if the text does not parse back, the unrounded
        // value is kept.
        value = calc::NumberFromText(calc::SignificantText(value, ReadingDigits)).value_or(value);
    }
    calc::ShowNumber(fields, name, value);
}

void FillReadings(calc::FieldAccess& fields, const CurveReadings& readings) {
    ShowReading(fields, calc::field::Fs, readings.Fs);
    ShowReading(fields, calc::field::Rmax, readings.Rmax);
    ShowReading(fields, calc::field::F1, readings.F1);
    ShowReading(fields, calc::field::F2, readings.F2);
    // Without a Z1k reading, its field is not written here.
    if (readings.Z1k) {
        ShowReading(fields, calc::field::Z1k, *readings.Z1k);
    }
}

} // namespace vufelor::sweep
