#pragma once

class QFont;
class QString;
class QWidget;

namespace vufelor::ui {

// The installed face to draw a face of the layout with: the face itself where it is installed,
// otherwise Liberation Sans, which has Arial's metrics and is the closest match for
// MS Sans Serif.
QString InstalledFace(const QString& face);

// The window's own font, which every control without one of its own inherits: Arial, 13 px.
QFont WindowFont();

// Sets each control's face and pixel size, kept in the layout as its "fontFace" and
// "fontPixels" properties; bold and italic come with the control's font itself.
void ApplyFonts(QWidget* root);

} // namespace vufelor::ui
