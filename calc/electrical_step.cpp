#include "calc/checked_arithmetic.h"
#include "calc/field_names.h"
#include "calc/steps.h"

namespace vufelor {
namespace {

constexpr long double Pi = 3.14L;                   // the value of π this step uses
constexpr long double TwoPiTimesThousand = 6280.0L; // 2π × 1000 Hz with that π

// Rmax, Diameter and Z1k enter the formulas as converted; Re, R0 and X1k as recorded.
void Compute(SpeakerRecord& r, FieldAccess& fields) {
    Record(r.Re, FieldNumber(fields, field::Re));

    const long double rmax = FieldNumber(fields, field::Rmax);
    Record(r.Rmax, rmax);

    Record(r.R0, Checked(rmax / r.Re));

    Record(r.R12, Checked(Checked(std::sqrt(static_cast<long double>(r.R0))) * r.Re));
    ShowNumber(fields, field::R12, r.R12);

    const long double diameter = FieldNumber(fields, field::Diameter);
    Record(r.Diameter, diameter);

    const long double radius = Checked(diameter / 2);
    Record(r.Sd, Checked(Checked(radius * radius) * Pi));
    ShowNumber(fields, field::Sd, r.Sd);

    const long double z1k = FieldNumber(fields, field::Z1k);
    Record(r.Z1k, z1k);

    const long double re = r.Re;
    const long double squares = Checked(Checked(z1k * z1k) - Checked(re * re));
    Record(r.X1k, Checked(std::sqrt(squares)));

    Record(r.L, Checked(Checked(1000 * static_cast<long double>(r.X1k)) / TwoPiTimesThousand));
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

} // namespace vufelor
