#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace vufelor::ui {

// The program's name as its windows show it, and the title of every message box: the user knows
// the program by it, not by its file's name ("vufelor", "vufelor.exe").
QString ProgramTitle();

// The error box's text: the message and a period, unless the message is empty or already ends
// in a character whose code is at most that of the period.
QString WithClosingPeriod(const QString& message);

// Shows the modal error box (error icon, one OK button) and returns when it is closed.
void ShowErrorBox(QWidget* owner, const QString& message);

// Shows a modal box that tells the user something about a command that succeeded (information
// icon, one OK button) and returns when it is closed.
void ShowNoteBox(QWidget* owner, const QString& message);

// Runs one command of the window. Whatever it throws is shown in the error box and goes no
// further: the event loop never sees an exception, and the program goes on.
void RunCommand(QWidget* owner, const std::function<void()>& command) noexcept;

} // namespace vufelor::ui
