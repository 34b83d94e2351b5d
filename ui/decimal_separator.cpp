#include "ui/decimal_separator.h"

#include "calc/field_numbers.h"

#include <string>

namespace vufelor::ui {

char32_t SeparatorOf(const QLocale& locale) {
    const std::u32string symbol = locale.decimalPoint().toStdU32String();
    return calc::DecimalSeparatorFor(symbol);
}

} // namespace vufelor::ui
