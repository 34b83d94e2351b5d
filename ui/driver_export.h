#pragma once

#include "calc/field_access.h"
#include "exchange/export_formats.h"
#include "workflow/window_driver.h"

#include <string>

namespace vufelor::ui {

// "Сохранить" as a file of another program or a report document: the driver that the window's
// steps recorded (see workflow::WindowDriver), with the model name that Edit11 shows, replacing
// the file whole. Throws Failure with the error box's text (in Russian) when a step still has to
// run, or the lower one again after the upper one changed its results, when the results give no
// real value, or when the format cannot keep the model name; nothing is written then. Returns a
// note for the user when the file holds the model name otherwise than Edit11 shows it, else an
// empty text. The record stays as it is.
std::string ExportDriver(const workflow::WindowDriver& driver, const calc::FieldAccess& fields,
                         const std::string& path, const exchange::ExportFormat& format);

} // namespace vufelor::ui
