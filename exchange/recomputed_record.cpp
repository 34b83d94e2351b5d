#include "exchange/recomputed_record.h"

#include "calc/field_numbers.h"
#include "calc/steps.h"
#include "exchange/step_fields.h"
#include "files/file_io.h"
#include "files/parameter_file.h"

namespace vufelor {

SpeakerRecord RecomputeFromFile(const std::string& path, FieldAccess& fields) {
    const ParameterFileInputs inputs = DecodeParameterFile(ReadWholeFile(path));
    const auto show = [&fields](std::string_view name, double value) {
        fields.setText(name, NumberToText(value, U'.'));
    };
    fields.setText(step_fields::ModelName, inputs.ModelName);
    show(step_fields::Re, inputs.Re);
    show(step_fields::Fs, inputs.Fs);
    show(step_fields::Rmax, inputs.Rmax);
    show(step_fields::Diameter, inputs.Diameter);
    show(step_fields::Z1k, inputs.Z1k);
    show(step_fields::F1, inputs.F1);
    show(step_fields::F2, inputs.F2);
    show(step_fields::AddedMass, inputs.AddedMass);
    show(step_fields::FsLoaded, inputs.FsLoaded);

    SpeakerRecord record;
    record.ModelName = inputs.ModelName;
    ElectricalStep(record, fields);
    MechanicalStep(record, fields);
    return record;
}

} // namespace vufelor
