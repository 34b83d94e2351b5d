// The only place where the report names the window's fields.
#include "analysis/window_steps.h"

#include "calc/failure.h"
#include "calc/field_names.h"
#include "calc/record_numbers.h"
#include "calc/steps.h"
#include "files/parameter_file.h"

#include <cmath>
#include <utility>

namespace vufelor::analysis {
namespace {

using Q = Quantity;

// Each step marks all its result fields when it fails, so one of them tells.
constexpr std::string_view ElectricalShown = calc::field::Sd;
constexpr std::string_view MechanicalShown = calc::field::Cms;

// StepStillToRun applies this to every result field, whereas ShownValues asks about one field per
// step.
bool Shows(const calc::FieldAccess& fields, std::string_view name) {
    const std::string text = fields.text(name);
    return !text.empty() && text != calc::FailureMarker;
}

// ReadingsOf and InputsOf walk FileInputs with ReadingCount as the bound, so a shorter list would
// be read past its end.
static_assert(calc::FileInputs.size() == ReadingCount, "the readings are the file's inputs");

} // namespace

// Copies through the member pointers of FileInputs, whose order therefore sets which Quantity a
// number becomes.
WindowInputs ReadingsOf(const calc::SpeakerRecord& record) {
    WindowInputs readings{};
    for (std::size_t i = 0; i < ReadingCount; ++i) {
        readings[i] = record.*calc::FileInputs[i].member;
    }
    return readings;
}

// The reverse of ReadingsOf through the same list, so the two cannot disagree about the order.
// Result members keep the defaults of a new record.
calc::SpeakerRecord InputsOf(std::string model, const WindowInputs& readings) {
    calc::SpeakerRecord record;
    record.ModelName = std::move(model);
    for (std::size_t i = 0; i < ReadingCount; ++i) {
        record.*calc::FileInputs[i].member = readings[i];
    }
    return record;
}

// The inputs reach the steps by way of the fields, so they pass through the same text conversion
// as in the window. The caller keeps the table, whose texts it needs to tell shown results from
// failed ones.
calc::SpeakerRecord RunBothSteps(const calc::SpeakerRecord& inputs, calc::FieldAccess& fields) {
    files::ShowInputs(inputs, fields);
    // A new record, not a copy of the inputs: results that the given record already held must not
    // pass for those of this run. The model name is carried over by hand.
    calc::SpeakerRecord record;
    record.ModelName = inputs.ModelName;
    calc::ElectricalStep(record, fields);
    calc::MechanicalStep(record, fields);
    return record;
}

// Reduces the fields to three flags and leaves the copying to the overload below, which also
// serves a caller that has the flags but no fields.
Values ShownValues(const WindowInputs& readings, const calc::SpeakerRecord& record,
                   const calc::FieldAccess& fields) {
    return ShownValues(readings, record,
                       {!fields.text(calc::field::R12).empty(), Shows(fields, ElectricalShown),
                        Shows(fields, MechanicalShown)});
}

// The readings come as an argument of their own and are not taken from the record. Derived
// quantities stay NaN until DeriveParameters fills them.
Values ShownValues(const WindowInputs& readings, const calc::SpeakerRecord& record,
                   const ShownResults& shown) {
    // A file can hold an infinite reading; the report marks it failed like a failed result.
    Values v = NoValues();
    for (std::size_t i = 0; i < ReadingCount; ++i) {
        if (std::isfinite(readings[i])) {
            v[i] = readings[i];
        }
    }
    if (shown.r12) {
        At(v, Q::R12) = record.R12;
    }
    // The flag has to decide, since the record holds some number in these members even when the
    // step gave no result.
    if (shown.electrical) {
        At(v, Q::Sd) = record.Sd;
        At(v, Q::L) = record.L;
    }
    if (shown.mechanical) {
        // The first entry spells out std::pair to give the list its element type; the braces after
        // it could not be deduced alone.
        for (auto [q, value] : {std::pair{Q::Qms, record.Qms},
                                {Q::Qes, record.Qes},
                                {Q::Qts, record.Qts},
                                {Q::Cms, record.Cms},
                                {Q::Vas, record.Vas},
                                {Q::Mms, record.Mms},
                                {Q::Mmd, record.Mmd}}) {
            At(v, q) = value;
        }
    }
    return v;
}

Values RunWindowSteps(const WindowInputs& readings, char32_t separator) {
    calc::FieldTable fields(separator);
    // The model name is left empty because Values has no place for one.
    const calc::SpeakerRecord record = RunBothSteps(InputsOf({}, readings), fields);
    return ShownValues(readings, record, fields);
}

// The electrical fields are checked first, so a window where neither step has run is told to start
// with that one.
MissingStep StepStillToRun(const calc::FieldAccess& windowFields) {
    for (std::string_view name : calc::field::ElectricalResults) {
        if (!Shows(windowFields, name)) {
            return MissingStep::Electrical;
        }
    }
    for (std::string_view name : calc::field::MechanicalResults) {
        if (!Shows(windowFields, name)) {
            return MissingStep::Mechanical;
        }
    }
    return MissingStep::None;
}

// Returns quietly when both steps have their results; otherwise it throws Failure with the
// caller's own words for the first step missing, so different callers can phrase the same
// condition differently.
void RequireBothSteps(const calc::FieldAccess& windowFields, const RunStepsFirst& words) {
    switch (StepStillToRun(windowFields)) {
    case MissingStep::Electrical:
        throw calc::Failure(std::string(words.electrical));
    case MissingStep::Mechanical:
        throw calc::Failure(std::string(words.mechanical));
    // Without a default label, a compiler that warns about unhandled enumerators will point here
    // if MissingStep grows.
    case MissingStep::None:
        break;
    }
}

} // namespace vufelor::analysis
