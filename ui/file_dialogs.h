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

// What "Сохранить" writes: the parameter file (the first file type, chosen unless the user picks
// another) or the PDF report.
enum class SaveKind { ParameterFile, Report };
struct SaveTarget {
    std::string path; // the system's bytes; a report's name without a suffix gets ".pdf"
    SaveKind kind = SaveKind::ParameterFile;
};

// The platform's save dialog with its two file types; it asks before it replaces an existing
// file. Nothing when the user cancels.
std::optional<SaveTarget> AskSaveTarget(QWidget* parent);

} // namespace vufelor
