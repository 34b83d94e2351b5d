#include "pdf/value_cell.h"

#include "calc/number_text.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace vufelor::pdf {
namespace {

// Plain decimals from a thousandth to below a million: Re, Fs, Qts, L in mH, Vas in litres.
// Outside, a Cms in m/N or a wild reading would print as a row of zeros or digits.
constexpr double SmallestPlain = 1e-3;
constexpr double LargestPlain = 1e6;
constexpr double SmallestPoints = 5;

QString Utf8(const std::string& text) {
    return QString::fromStdString(text);
}

int ExponentOf(double value) {
    return static_cast<int>(std::floor(std::log10(std::fabs(value))));
}

bool Plain(double value) {
    return value == 0 || (std::fabs(value) >= SmallestPlain && std::fabs(value) < LargestPlain);
}

// The value alone: four significant digits, or as many as its whole part has.
QString ShortText(double value) {
    if (Plain(value)) {
        const int digits = value == 0 ? 4 : std::max(4, ExponentOf(value) + 1);
        return Utf8(calc::SignificantText(value, digits, ','));
    }
    const int exponent = ExponentOf(value);
    return Utf8(calc::SignificantText(value / std::pow(10.0, exponent), 4, ',')) +
           Utf8(calc::TimesPowerOfTen(exponent));
}

} // namespace

QString ValueText(double value, double uncertainty) {
    const int exponent = Plain(value) ? 0 : ExponentOf(value);
    const double scale = std::pow(10.0, exponent);
    const auto shown = calc::WithUncertainty(value / scale, uncertainty / scale, ',');
    if (exponent == 0) {
        return shown.uncertainty.empty()
                   ? Utf8(shown.value)
                   : Utf8(shown.value) + QStringLiteral(" ± ") + Utf8(shown.uncertainty);
    }
    if (shown.uncertainty.empty()) {
        return Utf8(shown.value) + Utf8(calc::TimesPowerOfTen(exponent));
    }
    return QStringLiteral("(") + Utf8(shown.value) + QStringLiteral(" ± ") +
           Utf8(shown.uncertainty) + QStringLiteral(")") + Utf8(calc::TimesPowerOfTen(exponent));
}

ValueCell FitValueCell(double value, double uncertainty, const QFont& font,
                       const QPaintDevice* device, double width) {
    const auto fits = [&](const QString& text, const QFont& f) {
        return QFontMetricsF(f, device).horizontalAdvance(text) <= width;
    };
    const QString full = ValueText(value, uncertainty);
    if (fits(full, font)) {
        return {full, font};
    }
    const QString shortText = ShortText(value);
    QFont smaller = font;
    while (!fits(shortText, smaller) && smaller.pointSizeF() > SmallestPoints) {
        smaller.setPointSizeF(std::max(SmallestPoints, smaller.pointSizeF() - 0.5));
    }
    return {shortText, smaller};
}

} // namespace vufelor::pdf
