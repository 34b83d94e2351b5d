#pragma once

#include "ui/file_dialogs.h"

#include <optional>

class QWidget;

namespace vufelor::ui {

// What a file chosen in the open dialog is opened as. The file type chosen, except where the
// default type, the parameter file, was left on a file that is plainly an impedance curve: read
// as parameters, its first numbers would become Re, Fs and the rest without a word. The user is
// then told so and offered to open it as a curve, free-air or with the weight. Nothing when the
// user declines.
std::optional<OpenKind> ConfirmOpenKind(QWidget* parent, const FileToOpen& chosen);

} // namespace vufelor::ui
