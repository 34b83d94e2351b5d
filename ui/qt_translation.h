#pragma once

class QCoreApplication;

namespace vufelor::ui {

// Loads Qt's own translation of its standard dialogs (file dialogs, message box buttons) for the
// system's language, so that they speak Russian on a Russian system like the window does. Looked
// for where Qt keeps its translations (Debian: qt6-translations-l10n) and in "translations" next
// to the program (the Windows build ships it there). With Russian, the few words of the file
// dialog that Qt's translation lacks (a folder's type) are added. Without one the dialogs stay in
// English.
// Returns whether a translation was loaded.
bool LoadQtTranslation(QCoreApplication& application);

} // namespace vufelor::ui
