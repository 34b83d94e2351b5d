#pragma once

#include <QProxyStyle>

class QWidget;

namespace vufelor {

// The application's style, except that a hint appears after the pointer has rested 500 ms.
class HintStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};

// Gives every control under root that has a hint the hint style (owned by root). How long a
// hint stays is each control's toolTipDuration, set in the layout.
void ApplyHintTiming(QWidget* root);

} // namespace vufelor
