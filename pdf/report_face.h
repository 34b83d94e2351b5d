#pragma once

#include <QFont>

namespace vufelor::pdf {

// The report page's font in the size asked for: the first of Liberation Sans (which the Linux
// package depends on), Arial (which Windows has, and whose metrics Liberation Sans copies) and
// the system's own sans serif that is installed, so that the PDF embeds a regular and a bold
// face of one family on every system.
QFont ReportFont(double points, bool bold = false);

} // namespace vufelor::pdf
