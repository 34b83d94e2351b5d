#pragma once

#include "calc/field_access.h"
#include "workflow/window_driver.h"

#include <string>

namespace vufelor::ui {

// "Сохранить" as a report: the PDF page of the driver that the window's steps recorded, written
// as every save is. Needs both steps' results on show, and the lower step's computed from the
// upper step's results on show; otherwise throws Failure saying which step to run, and writes
// nothing. Changes neither the record nor a field.
void SaveWindowReport(const workflow::WindowDriver& driver, const calc::FieldAccess& fields,
                      const std::string& path);

} // namespace vufelor::ui
