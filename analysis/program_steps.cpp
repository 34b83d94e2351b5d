// The only place where the report names the window's fields.
#include "analysis/program_steps.h"

#include "calc/field_numbers.h"
#include "calc/steps.h"

#include <cmath>
#include <utility>

namespace vufelor::analysis {
namespace {

using Q = Quantity;

// The input field of each reading, in the readings' order.
constexpr std::array<const char*, ReadingCount> ReadingFields = {
    "Edit1", "Edit2", "Edit3", "Edit4", "Edit10", "Edit6", "Edit7", "Edit8", "Edit9"};

constexpr const char* ModelField = "Edit11";
constexpr const char* R12Field = "Label37";
constexpr const char* ElectricalShown = "Edit15"; // marked whenever the electrical step fails
constexpr const char* MechanicalShown = "Edit17"; // marked whenever the mechanical step fails
constexpr std::array<const char*, 2> ElectricalResults = {"Edit15", "Edit16"};
constexpr std::array<const char*, 7> MechanicalResults = {"edit12", "edit13", "edit14", "Edit17",
                                                          "Edit18", "Edit19", "Edit20"};

bool Shows(const FieldAccess& fields, const char* name) {
    const std::string text = fields.text(name);
    return !text.empty() && text != FailureMarker;
}

} // namespace

void FillReadingFields(FieldAccess& fields, const Readings& readings, char32_t separator) {
    for (std::size_t i = 0; i < ReadingCount; ++i)
        fields.setText(ReadingFields[i], NumberToText(readings[i], separator));
}

Values RunProgramSteps(const Readings& readings, char32_t separator) {
    FieldTable fields;
    FillReadingFields(fields, readings, separator);
    SpeakerRecord record;
    ElectricalStep(record, fields);
    MechanicalStep(record, fields);

    // A file can hold an infinite reading; the report marks it failed like a failed result.
    Values v = NoValues();
    for (std::size_t i = 0; i < ReadingCount; ++i) {
        if (std::isfinite(readings[i]))
            v[i] = readings[i];
    }
    if (!fields.text(R12Field).empty())
        At(v, Q::R12) = record.R12;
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

MissingStep StepStillToRun(const FieldAccess& windowFields) {
    for (const char* name : ElectricalResults) {
        if (!Shows(windowFields, name))
            return MissingStep::Electrical;
    }
    for (const char* name : MechanicalResults) {
        if (!Shows(windowFields, name))
            return MissingStep::Mechanical;
    }
    return MissingStep::None;
}

Readings WindowReadings(const SpeakerRecord& record, const FieldAccess& windowFields,
                        char32_t separator) {
    const auto f1 = static_cast<double>(TextToNumber(windowFields.text("Edit6"), separator));
    const auto f2 = static_cast<double>(TextToNumber(windowFields.text("Edit7"), separator));
    return {record.Re, record.Fs, record.Rmax,      record.Diameter, record.Z1k,
            f1,        f2,        record.AddedMass, record.FsLoaded};
}

std::string WindowModelName(const FieldAccess& windowFields) {
    return windowFields.text(ModelField);
}

} // namespace vufelor::analysis
