#pragma once

#include <optional>
#include <string>

class QWidget;

namespace vufelor {

// The platform's open dialog: no file-type filter. It gives the chosen path in the system's
// bytes, or nothing when the user cancels.
std::optional<std::string> AskFileToOpen(QWidget* parent);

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
