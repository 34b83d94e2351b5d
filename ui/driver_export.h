#pragma once

#include "calc/field_access.h"
#include "calc/speaker_record.h"
#include "ui/file_dialogs.h"

#include <string>

namespace vufelor {

// "Сохранить" as a driver file for another program: the results of both steps, with the model
// name that Edit11 shows, replacing the file whole. Throws Failure with the error box's text
// (in Russian) when a step still has to run, when the results give no real value, or when the
// format cannot keep the model name; nothing is written then. The record stays as it is.
void ExportDriver(const SpeakerRecord& record, const FieldAccess& fields, const std::string& path,
                  SaveType type);

} // namespace vufelor
