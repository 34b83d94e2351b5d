#include "ui/hints.h"

#include <QApplication>
#include <QStyleFactory>
#include <QWidget>

namespace vufelor {

int HintStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returnData) const {
    if (hint == SH_ToolTip_WakeUpDelay)
        return 500;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void ApplyHintTiming(QWidget* root) {
    // Qt asks the style of the control under the pointer for the delay. The base is a fresh
    // instance of the application's style, so those controls look like all the others.
    auto* style = new HintStyle(QStyleFactory::create(QApplication::style()->name()));
    style->setParent(root);
    for (QWidget* control : root->findChildren<QWidget*>()) {
        if (!control->toolTip().isEmpty())
            control->setStyle(style);
    }
}

} // namespace vufelor
