/*
 * Derives the Q factors, compliance, masses and volume, putting each result in the record before
 * showing it. R0 and Sd must already be in the record from the electrical step: with their initial
 * zeros the calculation throws. A failure at any point marks all seven result fields, even those
 * already shown, while the numbers recorded up to then stay in the record.
 */
#include "calc/checked_arithmetic.h"
#include "calc/field_names.h"
#include "calc/step_formulas.h"
#include "calc/steps.h"

namespace vufelor::calc {
namespace {

// A named record field enters the formulas as recorded; F1, F2 are carried unrounded.
void Compute(SpeakerRecord& r, FieldAccess& fields) {
    Record(r.Fs, FieldNumber(fields, field::Fs));
    const long double f2 = FieldNumber(fields, field::F2);
    const long double f1 = FieldNumber(fields, field::F1);

    // With R0 = 9, Fs = 30, F1 = 20 and F2 = 45, Qms is 3 × 30 / 25 = 3.6, Qes 3.6 / 8 = 0.45 and
    // Qts 3.6 / 9 = 0.4. Equal F1 and F2, or an R0 of 1, divide by zero and end the step.
    Record(r.Qms, formula::Qms(r.R0, r.Fs, f1, f2));
    Record(r.Qes, formula::Qes(r.Qms, r.R0));
    Record(r.Qts, formula::Qts(r.Qms, r.R0));
    ShowNumber(fields, field::Qms, r.Qms);
    ShowNumber(fields, field::Qes, r.Qes);
    ShowNumber(fields, field::Qts, r.Qts);

    Record(r.FsLoaded, FieldNumber(fields, field::FsLoaded));
    Record(r.AddedMass, FieldNumber(fields, field::AddedMass));
    Record(r.Cms, formula::Cms(r.Fs, r.FsLoaded, r.AddedMass));
    // Mms comes before Mmd and Vas because both read it from the record. Fs = 30, FsLoaded = 20
    // and 10 g added give 10 / (1.5² - 1) = 8 g; equal frequencies fail here.
    Record(r.Mms, formula::Mms(r.Fs, r.FsLoaded, r.AddedMass));
    Record(r.Mmd, formula::Mmd(r.Mms, r.Sd));
    Record(r.Vas, formula::Vas(r.Sd, r.Fs, r.Mms));

    ShowNumber(fields, field::Cms, r.Cms);
    ShowNumber(fields, field::Vas, r.Vas);
    ShowNumber(fields, field::Mms, r.Mms);
    ShowNumber(fields, field::Mmd, r.Mmd);
}

} // namespace

void MechanicalStep(SpeakerRecord& record, FieldAccess& fields) {
    try {
        Compute(record, fields);
    } catch (...) {
        for (const std::string_view name :
             {field::Cms, field::Vas, field::Mms, field::Mmd, field::Qms, field::Qes, field::Qts}) {
            fields.setText(name, FailureMarker);
        }
    }
}

} // namespace vufelor::calc
