// The only place where the report names the window's fields.
#include "analysis/program_steps.h"

#include "calc/field_names.h"
#include "calc/field_numbers.h"
#include "calc/record_numbers.h"
#include "calc/steps.h"

#include <cmath>
#include <utility>

namespace vufelor::analysis {
namespace {

using Q = Quantity;

// Each step marks all its result fields when it fails, so one of them tells.
constexpr std::string_view ElectricalShown = field::Sd;
constexpr std::string_view MechanicalShown = field::Cms;

// An empty field means no result has been written, the marker means the step failed; callers treat
// both as having no result.
bool Shows(const FieldAccess& fields, std::string_view name) {
    const std::string text = fields.text(name);
    return !text.empty() && text != FailureMarker;
}

} // namespace

// Entry i of FileInputs must be the field of reading i. The assertion below compares just the
// counts, so a change of order in either list would go unnoticed by it.
void FillReadingFields(FieldAccess& fields, const Readings& readings) {
    static_assert(FileInputs.size() == ReadingCount, "the readings are the file's inputs");
    for (std::size_t i = 0; i < ReadingCount; ++i)
        ShowNumber(fields, FileInputs[i].field, readings[i]);
}

// The table and the record are new on each call, so nothing from an earlier driver can show
// through. Both steps share the record, and the texts in the table decide afterwards which of its
// numbers count.
Values RunProgramSteps(const Readings& readings, char32_t separator) {
    FieldTable fields(separator);
    FillReadingFields(fields, readings);
    SpeakerRecord record;
    ElectricalStep(record, fields);
    MechanicalStep(record, fields);

    // A file can hold an infinite reading; the report marks it failed like a failed result.
    Values v = NoValues();
    for (std::size_t i = 0; i < ReadingCount; ++i) {
        if (std::isfinite(readings[i]))
            v[i] = readings[i];
    }
    // R12 has a test of its own: it is taken when its field holds any text, even if Sd shows that
    // the rest of the step failed.
    if (!fields.text(field::R12).empty())
        At(v, Q::R12) = record.R12;
    // The field's text just tells whether there is a result; the number itself comes from the
    // record, free of the rounding of a displayed text.
    if (Shows(fields, ElectricalShown)) {
        At(v, Q::Sd) = record.Sd;
        At(v, Q::L) = record.L;
    }
    if (Shows(fields, MechanicalShown)) {
        for (auto [q, value] : {std::pair{Q::Qms, record.Qms},
                                {Q::Qes, record.Qes},
                                {Q::Qts, record.Qts},
                                {Q::Cms, record.Cms},
                                {Q::Vas, record.Vas},
                                {Q::Mms, record.Mms},
                                {Q::Mmd, record.Mmd}})
            At(v, q) = value;
    }
    return v;
}

// Looks at every result field, not one per step, and asks for the electrical step first when both
// are missing. A field with the failure marker counts as still to run.
MissingStep StepStillToRun(const FieldAccess& windowFields) {
    for (std::string_view name : field::ElectricalResults) {
        if (!Shows(windowFields, name))
            return MissingStep::Electrical;
    }
    for (std::string_view name : field::MechanicalResults) {
        if (!Shows(windowFields, name))
            return MissingStep::Mechanical;
    }
    return MissingStep::None;
}

Readings WindowReadings(const SpeakerRecord& record, const FieldAccess& windowFields) {
    // Converted before the array is built, so a field that does not convert ends the call with no
    // partial readings returned.
    const auto f1 = static_cast<double>(FieldNumber(windowFields, field::F1));
    const auto f2 = static_cast<double>(FieldNumber(windowFields, field::F2));
    // The order is that of the Quantity enum, with F1 and F2 between Z1k and the added weight; the
    // doubles carry no names, so a swap would compile.
    return {record.Re, record.Fs, record.Rmax,      record.Diameter, record.Z1k,
            f1,        f2,        record.AddedMass, record.FsLoaded};
}

std::string WindowModelName(const FieldAccess& windowFields) {
    return windowFields.text(field::ModelName);
}

} // namespace vufelor::analysis
