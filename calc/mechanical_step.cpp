#include "calc/checked_arithmetic.h"
#include "calc/field_names.h"
#include "calc/steps.h"

namespace vufelor {
namespace {

constexpr long double TwoPiForCompliance = 6.28L; // 2π as the compliance formula takes it
constexpr long double TwoPiForVolume = 6.283L;    // 2π as the volume formula takes it
constexpr long double AirLoadPerArea = 575.0L;    // grams of air moving with 1 m^1.5 of Sd
constexpr long double RhoCSquared = 1.42e8L;      // ρc² of air, in the units of Vas

// A named record field enters the formulas as recorded; F1, F2 are carried unrounded.
void Compute(SpeakerRecord& r, FieldAccess& fields) {
    Record(r.Fs, FieldNumber(fields, field::Fs));
    const long double f2 = FieldNumber(fields, field::F2);
    const long double f1 = FieldNumber(fields, field::F1);
    const long double dF = Checked(f2 - f1);

    const long double r0 = r.R0;
    const long double fs = r.Fs;
    Record(r.Qms, Checked(Checked(Checked(std::sqrt(r0)) * fs) / dF));
    Record(r.Qes, Checked(r.Qms / Checked(r0 - 1)));
    Record(r.Qts, Checked(r.Qms / r0));
    ShowNumber(fields, field::Qms, r.Qms);
    ShowNumber(fields, field::Qes, r.Qes);
    ShowNumber(fields, field::Qts, r.Qts);

    Record(r.FsLoaded, FieldNumber(fields, field::FsLoaded));
    Record(r.AddedMass, FieldNumber(fields, field::AddedMass));
    const long double fsLoaded = r.FsLoaded;
    const long double mass = r.AddedMass;

    // k = 1 / ((2π)² × mass in kg)
    const long double twoPiSquared = Checked(TwoPiForCompliance * TwoPiForCompliance);
    const long double k = Checked(1 / Checked(Checked(twoPiSquared * mass) / 1000));

    const long double product = Checked(Checked(fs + fsLoaded) * Checked(fs - fsLoaded));
    const long double both = Checked(fs * fsLoaded);
    Record(r.Cms, Checked(Checked(product / Checked(both * both)) * k));

    const long double ratio = Checked(fs / fsLoaded);
    Record(r.Mms, Checked(mass / Checked(Checked(ratio * ratio) - 1)));

    // Sd^1.5 as e^(1.5 ln Sd): a zero or negative area fails here.
    const long double sd = r.Sd;
    const long double airLoad = Checked(std::exp(Checked(1.5L * Checked(std::log(sd)))));
    Record(r.Mmd, Checked(r.Mms - Checked(AirLoadPerArea * airLoad)));

    // Vas = ρc²·Sd²·Cms, and the compliance belongs to the whole moving mass, air load included
    // (Cms above comes from Mms too). So Vas divides by Mms, not by Mmd: Mmd would inflate Vas
    // by Mms/Mmd and turn it negative whenever the air-load estimate exceeds Mms.
    const long double omega = Checked(TwoPiForVolume * fs);
    const long double numerator = Checked(Checked(sd * sd) * RhoCSquared);
    const long double denominator =
        Checked(Checked(omega * omega) * Checked(static_cast<long double>(r.Mms) * 0.001L));
    Record(r.Vas, Checked(numerator / denominator));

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

} // namespace vufelor
