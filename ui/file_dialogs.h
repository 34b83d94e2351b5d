#pragma once

#include <optional>
#include <string>

class QWidget;

namespace vufelor {

// The platform's open and save dialogs: no file-type filter, no default extension. The save
// dialog asks before it replaces an existing file. Each gives the chosen path in the system's
// bytes, or nothing when the user cancels.
std::optional<std::string> AskFileToOpen(QWidget* parent);
std::optional<std::string> AskFileToSave(QWidget* parent);

} // namespace vufelor
