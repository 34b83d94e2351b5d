#pragma once

#include <QFont>
#include <QString>

class QPaintDevice;

namespace vufelor::pdf {

// The width the report's tables give a value and its ±, in mm: from the value's column to the
// unit's, less a gap.
inline constexpr double ValueColumnWidth = 34.5;

// A value and its ± as the report's table writes them, with the decimal comma: plainly for the
// sizes one reads at a glance, with a power of ten beyond them ("(5,2 ± 0,1)·10⁻⁷"), so that no
// run of zeros pushes it into the unit's column.
QString ValueText(double value, double uncertainty);

// That text, or a shorter form of it, in the font or a smaller one: at most `width` wide on the
// device, in its pixels. Without the ± before a smaller font, and never below 5 points.
struct ValueCell {
    QString text;
    QFont font;
};
ValueCell FitValueCell(double value, double uncertainty, const QFont& font,
                       const QPaintDevice* device, double width);

} // namespace vufelor::pdf
