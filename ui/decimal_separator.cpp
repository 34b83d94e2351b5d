/*
 * Supplies the decimal separator in force and tells a window when it may have changed. On Windows
 * the symbol is read from the system at each call, and a native event filter turns the settings
 * broadcast into a LocaleChange event posted to the window. Elsewhere the separator comes from
 * QLocale.
 */
#include "ui/decimal_separator.h"

#include "calc/field_numbers.h"

#include <string>

#ifdef _WIN32
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <cwchar>
#include <memory>

#include <windows.h>
#endif

namespace vufelor::ui {

char32_t SeparatorOf(const QLocale& locale) {
    const std::u32string symbol = locale.decimalPoint().toStdU32String();
    return calc::DecimalSeparatorFor(symbol);
}

#ifdef _WIN32

char32_t SystemSeparator() {
    wchar_t symbol[16] = {};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, symbol, 16);
    // Zero means the call failed and 1 an empty symbol; a plain comma gives 2, so length - 1 below
    // passes one character.
    if (length <= 1) // the size includes the terminating zero
        return SeparatorOf(QLocale::system());
    const QString text = QString::fromWCharArray(symbol, length - 1);
    return calc::DecimalSeparatorFor(text.toStdU32String());
}

namespace {

// Windows sends WM_SETTINGCHANGE with "intl" to every top-level window when the user changes
// the regional settings.
class RegionalSettingsFilter : public QAbstractNativeEventFilter {
public:
    explicit RegionalSettingsFilter(QWidget* window) : window_(window) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "windows_generic_MSG" || !window_)
            return false;
        const MSG* msg = static_cast<const MSG*>(message);
        // lParam may be null, so it is tested before the comparison. The handle test keeps one
        // change from posting an event per top-level window.
        if (msg->message == WM_SETTINGCHANGE && msg->lParam != 0 &&
            std::wcscmp(reinterpret_cast<const wchar_t*>(msg->lParam), L"intl") == 0 &&
            msg->hwnd == reinterpret_cast<HWND>(window_->internalWinId()))
            QCoreApplication::postEvent(window_, new QEvent(QEvent::LocaleChange));
        return false;
    }

private:
    QPointer<QWidget> window_;
};

} // namespace

void ForwardRegionalSettingsChanges(QWidget* window) {
    // Installing a filter does not transfer ownership; the copy captured by the lambda keeps it
    // alive.
    auto filter = std::make_shared<RegionalSettingsFilter>(window);
    QCoreApplication::instance()->installNativeEventFilter(filter.get());
    // The filter lives as long as the window.
    QObject::connect(window, &QObject::destroyed, [filter] {
        // The application object may already be gone when the window is destroyed.
        if (QCoreApplication* application = QCoreApplication::instance())
            application->removeNativeEventFilter(filter.get());
    });
}

#else

char32_t SystemSeparator() {
    return SeparatorOf(QLocale::system());
}

void ForwardRegionalSettingsChanges(QWidget*) {}

#endif

} // namespace vufelor::ui
