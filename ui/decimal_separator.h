#pragma once

#include <QLocale>

namespace vufelor::ui {

// The field separator for a locale: its decimal symbol when that is one character, else a point.
char32_t SeparatorOf(const QLocale& locale);

} // namespace vufelor::ui
