#include "files/parameter_file_commands.h"

#include "calc/failure.h"
#include "calc/field_names.h"
#include "calc/record_numbers.h"
#include "files/file_io.h"
#include "files/parameter_file.h"

#include <array>
#include <cmath>

namespace vufelor::files {
namespace {

// A field's number into the record: the field conversion, then the rounding to a double, which
// must stay finite.
void RecordField(double& target, const calc::FieldAccess& fields, std::string_view name) {
    const long double value = calc::FieldNumber(fields, name);
    const double recorded = static_cast<double>(value);
    if (!std::isfinite(recorded)) {
        throw calc::Failure("Floating point overflow");
    }
    target = recorded;
}

// The inputs that a save takes from their fields, in the order it records them.
constexpr std::array SavedFromFields = {calc::NumberOf(&calc::SpeakerRecord::F1),
                                        calc::NumberOf(&calc::SpeakerRecord::F2),
                                        calc::NumberOf(&calc::SpeakerRecord::AddedMass),
                                        calc::NumberOf(&calc::SpeakerRecord::FsLoaded)};

} // namespace

void OpenParameterFile(calc::SpeakerRecord& record, calc::FieldAccess& fields,
                       const AskFileName& askFileName) {
    const auto path = askFileName();
    if (!path) {
        return;
    }
    // Read and check the whole file before anything is recorded, so that a bad file leaves the
    // record and the window as they were.
    RecordInputs(record, DecodeParameterFile(ReadWholeFile(*path)));
    ShowInputs(record, fields);
}

void SaveParameterFile(calc::SpeakerRecord& record, calc::FieldAccess& fields,
                       const AskFileName& askFileName) {
    const auto path = askFileName();
    if (!path) {
        return;
    }
    // Only the fields hold these; each is recorded as soon as it converts.
    record.ModelName = fields.text(calc::field::ModelName);
    for (const calc::RecordNumber& input : SavedFromFields) {
        RecordField(record.*input.member, fields, input.field);
    }

    // The bytes are complete, the model name accepted, before the file is touched.
    WriteWholeFile(*path, EncodeParameterFile(record));
}

} // namespace vufelor::files
