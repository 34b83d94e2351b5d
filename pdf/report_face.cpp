#include "pdf/report_face.h"

#include <QFontDatabase>
#include <QStringList>

namespace vufelor::pdf {
namespace {

// A face that is not installed leaves the choice to the font engine's substitution: on Windows
// that embedded Liberation Sans Bold, found nowhere but in a bold file, for every text of the
// page. So the page names a face that the font database knows.
QString InstalledFace() {
    const QStringList installed = QFontDatabase::families();
    for (const QString& face : {QStringLiteral("Liberation Sans"), QStringLiteral("Arial")}) {
        if (installed.contains(face, Qt::CaseInsensitive)) {
            return face;
        }
    }
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

} // namespace

QFont ReportFont(double points, bool bold) {
    static const QString face = InstalledFace();
    QFont font(face);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace vufelor::pdf
