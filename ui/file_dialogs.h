#pragma once

#include <optional>
#include <string>

class QWidget;

namespace vufelor {

// What "Сохранить" writes: the parameter file, first in the dialog and chosen unless the user
// picks another type, or the driver for another program.
enum class SaveType { ParameterFile, QSpeakers, WinIsd };

struct SaveChoice {
    std::string path; // the system's bytes
    SaveType type;
};

// The platform's open dialog, with no file-type filter. Gives the chosen path in the system's
// bytes, or nothing when the user cancels.
std::optional<std::string> AskFileToOpen(QWidget* parent);

// The platform's save dialog. The parameter file type takes any name as typed; the other types
// add their extension to a name without one. It asks before it replaces an existing file.
std::optional<SaveChoice> AskFileToSave(QWidget* parent);

} // namespace vufelor
