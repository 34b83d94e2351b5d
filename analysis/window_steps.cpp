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
constexpr std::string_view ElectricalShown = field::Sd;
constexpr std::string_view MechanicalShown = field::Cms;

bool Shows(const FieldAccess& fields, std::string_view name) {
    const std::string text = fields.text(name);
    return !text.empty() && text != FailureMarker;
}

static_assert(FileInputs.size() == ReadingCount, "the readings are the file's inputs");

} // namespace

WindowInputs ReadingsOf(const SpeakerRecord& record) {
    WindowInputs readings{};
    for (std::size_t i = 0; i < ReadingCount; ++i) {
        readings[i] = record.*FileInputs[i].member;
    }
    return readings;
}

SpeakerRecord InputsOf(std::string model, const WindowInputs& readings) {
    SpeakerRecord record;
    record.ModelName = std::move(model);
    for (std::size_t i = 0; i < ReadingCount; ++i) {
        record.*FileInputs[i].member = readings[i];
    }
    return record;
}

SpeakerRecord RunBothSteps(const SpeakerRecord& inputs, FieldAccess& fields) {
    ShowInputs(inputs, fields);
    SpeakerRecord record;
    record.ModelName = inputs.ModelName;
    ElectricalStep(record, fields);
    MechanicalStep(record, fields);
    return record;
}

Values ShownValues(const WindowInputs& readings, const SpeakerRecord& record,
                   const FieldAccess& fields) {
    // A file can hold an infinite reading; the report marks it failed like a failed result.
    Values v = NoValues();
    for (std::size_t i = 0; i < ReadingCount; ++i) {
        if (std::isfinite(readings[i])) {
            v[i] = readings[i];
        }
    }
    if (!fields.text(field::R12).empty()) {
        At(v, Q::R12) = record.R12;
    }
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
                                {Q::Mmd, record.Mmd}}) {
            At(v, q) = value;
        }
    }
    return v;
}

Values RunWindowSteps(const WindowInputs& readings, char32_t separator) {
    FieldTable fields(separator);
    const SpeakerRecord record = RunBothSteps(InputsOf({}, readings), fields);
    return ShownValues(readings, record, fields);
}

MissingStep StepStillToRun(const FieldAccess& windowFields) {
    for (std::string_view name : field::ElectricalResults) {
        if (!Shows(windowFields, name)) {
            return MissingStep::Electrical;
        }
    }
    for (std::string_view name : field::MechanicalResults) {
        if (!Shows(windowFields, name)) {
            return MissingStep::Mechanical;
        }
    }
    return MissingStep::None;
}

void RequireBothSteps(const FieldAccess& windowFields, const RunStepsFirst& words) {
    switch (StepStillToRun(windowFields)) {
    case MissingStep::Electrical:
        throw Failure(std::string(words.electrical));
    case MissingStep::Mechanical:
        throw Failure(std::string(words.mechanical));
    case MissingStep::None:
        break;
    }
}

StepFrequencies FrequenciesOfStep(const FieldAccess& windowFields) {
    const auto converted = [&windowFields](std::string_view name) {
        try {
            return static_cast<double>(FieldNumber(windowFields, name));
        } catch (const Failure&) {
            return std::numeric_limits<double>::quiet_NaN();
        }
    };
    return {converted(field::F1), converted(field::F2)};
}

WindowInputs WindowReadings(const SpeakerRecord& record, const StepFrequencies& frequencies) {
    SpeakerRecord taken = record;
    taken.F1 = frequencies.f1;
    taken.F2 = frequencies.f2;
    return ReadingsOf(taken);
}

std::string WindowModelName(const FieldAccess& windowFields) {
    return windowFields.text(field::ModelName);
}

} // namespace vufelor::analysis
