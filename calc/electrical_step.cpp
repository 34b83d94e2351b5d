#include "calc/checked_arithmetic.h"
#include "calc/field_names.h"
#include "calc/step_formulas.h"
#include "calc/steps.h"

namespace vufelor::calc {
namespace {

// Rmax, Diameter and Z1k enter the formulas as converted; Re, R0 and X1k as recorded. Each
// result is recorded, and shown, before the next field is read.
void Compute(SpeakerRecord& r, FieldAccess& fields) {
    Record(r.Re, FieldNumber(fields, field::Re));

    const long double rmax = FieldNumber(fields, field::Rmax);
    Record(r.Rmax, rmax);
    Record(r.R0, formula::R0(rmax, r.Re));
    Record(r.R12, formula::R12(r.R0, r.Re));
    ShowNumber(fields, field::R12, r.R12);

    const long double diameter = FieldNumber(fields, field::Diameter);
    Record(r.Diameter, diameter);
    Record(r.Sd, formula::Sd(diameter));
    ShowNumber(fields, field::Sd, r.Sd);

    const long double z1k = FieldNumber(fields, field::Z1k);
    Record(r.Z1k, z1k);
    Record(r.X1k, formula::X1k(z1k, r.Re));
    Record(r.L, formula::L(r.X1k));
    ShowNumber(fields, field::L, r.L);
}

} // namespace

void ElectricalStep(SpeakerRecord& record, FieldAccess& fields) {
    try {
        Compute(record, fields);
    } catch (...) {
        // R12's label keeps whatever it shows; both results are marked, even a shown Sd.
        fields.setText(field::Sd, FailureMarker);
        fields.setText(field::L, FailureMarker);
    }
}

} // namespace vufelor::calc
