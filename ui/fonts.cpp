#include "ui/fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QWidget>

namespace vufelor::ui {

// A face that the font database does not know sends every font that names it through
// fontconfig's fallback search, a sort of all installed fonts, before the substitute is found.
// That search took a fifth of the start-up's work, so the controls name an installed face.
QString InstalledFace(const QString& face) {
    static const QStringList installed = QFontDatabase::families();
    if (installed.contains(face, Qt::CaseInsensitive)) {
        return face;
    }
    return QStringLiteral("Liberation Sans");
}

QFont WindowFont() {
    QFont font(InstalledFace(QStringLiteral("Arial")));
    font.setPixelSize(13);
    return font;
}

namespace {

void ApplyFont(QWidget* control) {
    const QVariant face = control->property("fontFace");
    const QVariant pixels = control->property("fontPixels");
    if (!face.isValid() && !pixels.isValid()) {
        return;
    }
    QFont font = control->font();
    if (face.isValid()) {
        font.setFamilies({InstalledFace(face.toString())});
    }
    if (pixels.isValid()) {
        font.setPixelSize(pixels.toInt());
    }
    control->setFont(font);
}

} // namespace

void ApplyFonts(QWidget* root) {
    for (QWidget* control : root->findChildren<QWidget*>()) {
        ApplyFont(control);
    }
}

} // namespace vufelor::ui
