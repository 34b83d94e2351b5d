#pragma once

class QWidget;

namespace vufelor {

// Maps the window's font faces to installed faces of the same size: Liberation Sans has
// Arial's metrics, and it is the closest match for MS Sans Serif.
void SubstituteFonts();

// Font sizes in the layout are pixel sizes, kept in each control's "fontPixels" property;
// this sets them on root and every control under it.
void ApplyFontPixelSizes(QWidget* root);

} // namespace vufelor
