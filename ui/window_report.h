#pragma once

#include "analysis/driver_report.h"
#include "analysis/window_steps.h"
#include "calc/field_access.h"
#include "calc/speaker_record.h"

#include <string>

namespace vufelor::ui {

// The window's driver through the steps once more, from the readings its results came from
// (F1 and F2 as the last mechanical step took them), as the command line does with a file: the
// window, its reports and its exports can never disagree.
analysis::DriverReport WindowDriverReport(const calc::SpeakerRecord& record,
                                          const calc::FieldAccess& fields,
                                          const analysis::StepFrequencies& frequencies);

// "Сохранить" as a report: the PDF page of the window's driver, written as every save is. Needs
// the results of both steps on show; otherwise throws Failure saying which step to run first,
// and writes nothing. Changes neither the record nor a field.
void SaveWindowReport(const calc::SpeakerRecord& record, const calc::FieldAccess& fields,
                      const analysis::StepFrequencies& frequencies, const std::string& path);

} // namespace vufelor::ui
