/*
 * Recomputes a parameter file's results by putting its name and inputs into the fields and running
 * both steps on them.
 */
#include "exchange/recomputed_record.h"

#include "calc/field_names.h"
#include "calc/field_numbers.h"
#include "calc/record_numbers.h"
#include "calc/steps.h"
#include "files/file_io.h"
#include "files/parameter_file.h"

namespace vufelor {

SpeakerRecord RecomputeFromFile(const std::string& path, FieldAccess& fields) {
    const SpeakerRecord opened = DecodeParameterFile(ReadWholeFile(path));
    fields.setText(field::ModelName, opened.ModelName);
    for (const RecordNumber& input : FileInputs)
        ShowNumber(fields, input.field, opened.*input.member);

    // A fresh record takes only the name from the file, so results stored there cannot pass for
    // recomputed ones.
    SpeakerRecord record;
    record.ModelName = opened.ModelName;
    ElectricalStep(record, fields);
    MechanicalStep(record, fields);
    return record;
}

} // namespace vufelor
