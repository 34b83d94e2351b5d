#pragma once

#include "analysis/window_steps.h"
#include "calc/field_access.h"
#include "calc/speaker_record.h"
#include "exchange/export_formats.h"

#include <string>

namespace vufelor::ui {

// "Сохранить" as a file of another program or a report document: the results of both steps as
// the record holds them, with the model name that Edit11 shows, replacing the file whole. The
// readings are those the steps took: F1 and F2 as the last mechanical step read them. Throws
// Failure with the error box's text (in Russian) when a step still has to run, when the results
// give no real value, or when the format cannot keep the model name; nothing is written then.
// Returns a note for the user when the file holds the model name otherwise than Edit11 shows
// it, else an empty text. The record stays as it is.
std::string ExportDriver(const calc::SpeakerRecord& record, const calc::FieldAccess& fields,
                         const analysis::StepFrequencies& frequencies, const std::string& path,
                         const exchange::ExportFormat& format);

} // namespace vufelor::ui
