#pragma once

#include "ui/file_dialogs.h"

#include <optional>
#include <string>

class QWidget;

namespace vufelor::ui {

// What a file chosen in the open dialog is opened as. The file type chosen, except where the
// default type, the parameter file, was left on a file that is plainly an impedance curve: read
// as parameters, its first numbers would become Re, Fs and the rest without a word. The user is
// then told so and offered to open it as a curve, free-air or with the weight. Nothing when the
// user declines. Throws Failure for a file that is no text at all.
std::optional<OpenKind> ConfirmOpenKind(QWidget* parent, const FileToOpen& chosen);

// What a file named when the program started ("vufelor FILE") is opened as, sorted as the open
// dialog sorts a file left on its default type (files::JudgeFileContent): a curve as a free-air
// curve, without the question (vufelor-measure hands over the free-air curve it measured),
// anything else as a parameter file. Throws Failure for a file that is no text at all.
OpenKind KindOfFileNamedAtStart(const std::string& path);

} // namespace vufelor::ui
