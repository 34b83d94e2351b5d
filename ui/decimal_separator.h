#pragma once

#include <QLocale>

class QWidget;

namespace vufelor::ui {

// The field separator for a locale: its decimal symbol when that is one character, else a point.
char32_t SeparatorOf(const QLocale& locale);

// The field separator of the system's regional settings as they are now. Qt reads Windows'
// settings once per run, so there they are read from Windows itself, each time.
char32_t SystemSeparator();

// A change of the regional settings while the program runs reaches `window` as a
// QEvent::LocaleChange. Windows announces it to top-level windows only, and Qt does not pass it
// on; elsewhere Qt's own event already arrives and this does nothing.
void ForwardRegionalSettingsChanges(QWidget* window);

} // namespace vufelor::ui
