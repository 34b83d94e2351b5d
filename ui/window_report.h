#pragma once

#include "analysis/driver_report.h"
#include "calc/field_access.h"
#include "calc/speaker_record.h"

#include <string>

namespace vufelor {

// The window's driver through the steps once more, from the readings its results came from,
// as the command line does with a file: the window and its reports can never disagree.
analysis::DriverReport WindowDriverReport(const SpeakerRecord& record, const FieldAccess& fields);

// "Сохранить" as a report: the PDF page of the window's driver, written as every save is. Needs
// the results of both steps on show; otherwise throws Failure saying which step to run first,
// and writes nothing. Changes neither the record nor a field.
void SaveWindowReport(const SpeakerRecord& record, const FieldAccess& fields,
                      const std::string& path);

} // namespace vufelor
