#pragma once

class QWidget;

namespace vufelor::ui {

// Gives every control under root that has a hint the application's style, except that the hint
// appears after the pointer has rested 500 ms (the style is owned by root). How long a hint
// stays is each control's toolTipDuration, set in the layout.
void ApplyHintTiming(QWidget* root);

} // namespace vufelor::ui
