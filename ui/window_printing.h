#pragma once

class QPrinter;
class QWidget;

namespace vufelor::ui {

// Prints the window's client area, exactly as it is shown now, as one page on the system's
// default printer: at the page's printable top-left corner and at the size it has on the
// screen. Throws Failure with the error box's text when there is no default printer or the
// printer fails.
void PrintWindow(QWidget& window);

// The same on the given printer.
void PrintWindow(QWidget& window, QPrinter& printer);

} // namespace vufelor::ui
