#include "sweep/reading_fields.h"

#include "calc/field_numbers.h"

namespace vufelor::sweep {

void FillReadings(FieldAccess& fields, const Readings& readings, char32_t separator) {
    fields.setText(field::Fs, NumberToText(readings.Fs, separator));
    fields.setText(field::Rmax, NumberToText(readings.Rmax, separator));
    fields.setText(field::F1, NumberToText(readings.F1, separator));
    fields.setText(field::F2, NumberToText(readings.F2, separator));
    if (readings.Z1k)
        fields.setText(field::Z1k, NumberToText(*readings.Z1k, separator));
}

void FillLoadedResonance(FieldAccess& fields, const Readings& loaded, char32_t separator) {
    fields.setText(field::FsLoaded, NumberToText(loaded.Fs, separator));
}

} // namespace vufelor::sweep
