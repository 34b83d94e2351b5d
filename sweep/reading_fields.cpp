#include "sweep/reading_fields.h"

#include "calc/field_numbers.h"

namespace vufelor::sweep {

void FillReadings(FieldAccess& fields, const CurveReadings& readings) {
    ShowNumber(fields, field::Fs, readings.Fs);
    ShowNumber(fields, field::Rmax, readings.Rmax);
    ShowNumber(fields, field::F1, readings.F1);
    ShowNumber(fields, field::F2, readings.F2);
    if (readings.Z1k)
        ShowNumber(fields, field::Z1k, *readings.Z1k);
}

void FillLoadedResonance(FieldAccess& fields, const CurveReadings& loaded) {
    ShowNumber(fields, field::FsLoaded, loaded.Fs);
}

} // namespace vufelor::sweep
