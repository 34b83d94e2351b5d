#pragma once

#include <optional>
#include <string>

class QWidget;

namespace vufelor {

// What "Открыть" is asked to read: the file type chosen in its dialog.
enum class OpenKind {
    ParameterFile, // the default, any file name
    FreeAirCurve,  // an impedance curve measured in free air
    LoadedCurve,   // the same with the added weight on the diaphragm
};

struct FileToOpen {
    std::string path; // the system's bytes
    OpenKind kind = OpenKind::ParameterFile;
};

// The platform's open dialog: the parameter file (no extension, every file shown) first and
// chosen, then the two kinds of impedance curve. Nothing when the user cancels.
std::optional<FileToOpen> AskFileToOpen(QWidget* parent);

// The platform's save dialog: no file-type filter, no default extension; it asks before it
// replaces an existing file. The chosen path in the system's bytes, or nothing when the user
// cancels.
std::optional<std::string> AskFileToSave(QWidget* parent);

} // namespace vufelor
