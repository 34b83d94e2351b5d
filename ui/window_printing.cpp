#include "ui/window_printing.h"

#include "calc/failure.h"

#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

namespace vufelor::ui {
namespace {

// The layout's pixels, at the design size, are 96 to the inch.
constexpr qreal WindowDotsPerInch = 96;

} // namespace

void PrintWindow(QWidget& window) {
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull()) {
        throw calc::Failure("There is no default printer currently selected");
    }
    QPrinter job(printer, QPrinter::HighResolution);
    PrintWindow(window, job);
}

void PrintWindow(QWidget& window, QPrinter& printer) {
    // No margins beyond those the printer cannot print on: the painter's origin is then the
    // page's printable top-left corner.
    printer.setPageMargins(printer.pageLayout().minimumMargins(), printer.pageLayout().units());
    printer.setDocName(window.windowTitle());

    QPainter painter;
    if (!painter.begin(&printer)) {
        throw calc::Failure("The printer could not start the print job");
    }
    // From here on the painter's destructor ends the job should anything throw.
    const QPixmap image = window.grab();
    const qreal scale = printer.resolution() / WindowDotsPerInch;
    painter.drawPixmap(QRectF(QPointF(0, 0), image.deviceIndependentSize() * scale), image,
                       QRectF(image.rect()));
    if (!painter.end() || printer.printerState() == QPrinter::Error) {
        throw calc::Failure("The print job failed");
    }
}

} // namespace vufelor::ui
