#include "files/parameter_file_commands.h"

#include "calc/failure.h"
#include "calc/field_numbers.h"
#include "files/file_io.h"
#include "files/parameter_file.h"

#include <cmath>

namespace vufelor {
namespace {

// A field's number into the record: the field conversion, then the rounding to a double, which
// must stay finite.
void RecordField(double& target, const FieldAccess& fields, std::string_view name) {
    const long double value = TextToNumber(fields.text(name));
    const double recorded = static_cast<double>(value);
    if (!std::isfinite(recorded)) {
        throw Failure("Floating point overflow");
    }
    target = recorded;
}

} // namespace

void OpenParameterFile(SpeakerRecord& record, FieldAccess& fields, const AskFileName& askFileName) {
    const auto path = askFileName();
    if (!path) {
        return;
    }
    // Read and check the whole file before anything is recorded, so that a bad file leaves the
    // record and the window as they were.
    RecordInputs(record, DecodeParameterFile(ReadWholeFile(*path)));

    fields.setText("Edit11", record.ModelName);
    fields.setText("Edit1", NumberToText(record.Re));
    fields.setText("Edit2", NumberToText(record.Fs));
    fields.setText("Edit3", NumberToText(record.Rmax));
    fields.setText("Edit4", NumberToText(record.Diameter));
    fields.setText("Edit10", NumberToText(record.Z1k));
    fields.setText("Edit6", NumberToText(record.F1));
    fields.setText("Edit7", NumberToText(record.F2));
    fields.setText("Edit8", NumberToText(record.AddedMass));
    fields.setText("Edit9", NumberToText(record.FsLoaded));
}

void SaveParameterFile(SpeakerRecord& record, FieldAccess& fields, const AskFileName& askFileName) {
    const auto path = askFileName();
    if (!path) {
        return;
    }
    // Only the fields hold these; each is recorded as soon as it converts.
    record.ModelName = fields.text("Edit11");
    RecordField(record.F1, fields, "Edit6");
    RecordField(record.F2, fields, "Edit7");
    RecordField(record.AddedMass, fields, "Edit8");
    RecordField(record.FsLoaded, fields, "Edit9");

    // The bytes are complete, the model name accepted, before the file is touched.
    WriteWholeFile(*path, EncodeParameterFile(record));
}

} // namespace vufelor
