#include "calc/checked_arithmetic.h"
#include "calc/field_numbers.h"
#include "calc/steps.h"

namespace vufelor {
namespace {

constexpr long double Pi = 3.14L;                   // the value of π this step uses
constexpr long double TwoPiTimesThousand = 6280.0L; // 2π × 1000 Hz with that π

// Rmax, Diameter and Z1k enter the formulas as converted; Re, R0 and X1k as recorded.
void Compute(SpeakerRecord& r, FieldAccess& fields) {
    Record(r.Re, TextToNumber(fields.text("Edit1")));

    const long double rmax = TextToNumber(fields.text("Edit3"));
    Record(r.Rmax, rmax);

    Record(r.R0, Checked(rmax / r.Re));

    Record(r.R12, Checked(Checked(std::sqrt(static_cast<long double>(r.R0))) * r.Re));
    fields.setText("Label37", NumberToText(r.R12));

    const long double diameter = TextToNumber(fields.text("Edit4"));
    Record(r.Diameter, diameter);

    const long double radius = Checked(diameter / 2);
    Record(r.Sd, Checked(Checked(radius * radius) * Pi));
    fields.setText("Edit15", NumberToText(r.Sd));

    const long double z1k = TextToNumber(fields.text("Edit10"));
    Record(r.Z1k, z1k);

    const long double re = r.Re;
    const long double squares = Checked(Checked(z1k * z1k) - Checked(re * re));
    Record(r.X1k, Checked(std::sqrt(squares)));

    Record(r.L, Checked(Checked(1000 * static_cast<long double>(r.X1k)) / TwoPiTimesThousand));
    fields.setText("Edit16", NumberToText(r.L));
}

} // namespace

void ElectricalStep(SpeakerRecord& record, FieldAccess& fields) {
    try {
        Compute(record, fields);
    } catch (...) {
        // Label37 keeps whatever it shows; both results are marked, even a shown Sd.
        fields.setText("Edit15", FailureMarker);
        fields.setText("Edit16", FailureMarker);
    }
}

} // namespace vufelor
