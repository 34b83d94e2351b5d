#pragma once

#include "calc/field_access.h"
#include "calc/speaker_record.h"

#include <functional>
#include <optional>
#include <string>

namespace vufelor::files {

// Asks the user for a file name: the path in the system's bytes, or nullopt when the user
// cancels.
using AskFileName = std::function<std::optional<std::string>()>;

// "Открыть": reads the model name and the nine inputs, records them and fills their fields in
// the file's order. The results stay as they are. A
// file that cannot be read whole changes nothing. Throws Failure with the error box's text.
void OpenParameterFile(calc::SpeakerRecord& record, calc::FieldAccess& fields,
                       const AskFileName& askFileName);

// "Сохранить": records the model name, F1, F2, AddedMass and FsLoaded from their fields and
// then writes the whole record. A failure leaves an old file as it was. Throws Failure with
// the error box's text.
void SaveParameterFile(calc::SpeakerRecord& record, calc::FieldAccess& fields,
                       const AskFileName& askFileName);

} // namespace vufelor::files
