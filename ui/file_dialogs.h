#pragma once

#include <optional>
#include <string>

class QWidget;

namespace vufelor::exchange {
struct ExportFormat;
} // namespace vufelor::exchange

namespace vufelor::ui {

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

// Both dialogs start in the folder of the file last chosen in either during this run, or named
// when the program started (the user's documents folder, or home where there is none, before
// that); nothing of it is kept for the next run.
void RememberFolderOf(const std::string& path);

// The platform's open dialog: the parameter file (no extension, every file shown) first and
// chosen, then the two kinds of impedance curve. Nothing when the user cancels.
std::optional<FileToOpen> AskFileToOpen(QWidget* parent);

// What "Сохранить" writes: the parameter file, first in the dialog and chosen unless the user
// picks another type, the PDF report, or one of the export formats.
enum class SaveType { ParameterFile, Report, Export };

struct SaveChoice {
    std::string path; // the system's bytes
    SaveType type = SaveType::ParameterFile;
    const exchange::ExportFormat* format = nullptr; // the export's, for SaveType::Export
};

// The platform's save dialog. The parameter file type takes any name as typed; the other types
// add their extension to a name without one. It asks before it replaces an existing file. It
// proposes the model name as the file's name.
std::optional<SaveChoice> AskFileToSave(QWidget* parent, const std::string& modelName);

} // namespace vufelor::ui
