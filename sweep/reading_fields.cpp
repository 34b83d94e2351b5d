#include "sweep/reading_fields.h"

#include "calc/field_numbers.h"

namespace vufelor::sweep {

void FillReadings(calc::FieldAccess& fields, const CurveReadings& readings) {
    calc::ShowNumber(fields, calc::field::Fs, readings.Fs);
    calc::ShowNumber(fields, calc::field::Rmax, readings.Rmax);
    calc::ShowNumber(fields, calc::field::F1, readings.F1);
    calc::ShowNumber(fields, calc::field::F2, readings.F2);
    if (readings.Z1k) {
        calc::ShowNumber(fields, calc::field::Z1k, *readings.Z1k);
    }
}

void FillLoadedResonance(calc::FieldAccess& fields, const CurveReadings& loaded) {
    calc::ShowNumber(fields, calc::field::FsLoaded, loaded.Fs);
}

} // namespace vufelor::sweep
