#include "ui/hints.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QWidget>

namespace vufelor::ui {
namespace {

// The application's style, except that a hint appears after the pointer has rested 500 ms.
class HintStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override {
        if (hint == SH_ToolTip_WakeUpDelay) {
            return 500;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

void ApplyHintTiming(QWidget* root) {
    // Qt asks the style of the control under the pointer for the delay. The base is a fresh
    // instance of the application's style, so those controls look like all the others.
    auto* style = new HintStyle(QStyleFactory::create(QApplication::style()->name()));
    style->setParent(root);
    for (QWidget* control : root->findChildren<QWidget*>()) {
        if (!control->toolTip().isEmpty()) {
            control->setStyle(style);
        }
    }
}

} // namespace vufelor::ui
