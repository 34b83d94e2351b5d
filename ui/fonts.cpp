#include "ui/fonts.h"

#include <QFont>
#include <QWidget>

namespace vufelor {

void SubstituteFonts() {
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    // fontconfig already maps Arial to Liberation Sans; this covers a system without that alias.
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
}

namespace {

void ApplyPixelSize(QWidget* control) {
    const QVariant pixels = control->property("fontPixels");
    if (!pixels.isValid())
        return;
    QFont font = control->font();
    font.setPixelSize(pixels.toInt());
    control->setFont(font);
}

} // namespace

void ApplyFontPixelSizes(QWidget* root) {
    // The root first, so that controls without a size of their own inherit it.
    ApplyPixelSize(root);
    for (QWidget* control : root->findChildren<QWidget*>())
        ApplyPixelSize(control);
}

} // namespace vufelor
