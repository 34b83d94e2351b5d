#pragma once

#include "calc/field_access.h"
#include "calc/speaker_record.h"

#include <string>

namespace vufelor {

// "Сохранить" as a report: the PDF page of the window's driver, written as every save is. Needs
// the results of both steps on show; otherwise throws Failure saying which step to run first,
// and writes nothing. Changes neither the record nor a field.
void SaveWindowReport(const SpeakerRecord& record, const FieldAccess& fields,
                      const std::string& path);

} // namespace vufelor
