/*
 * Lays out a driver's report on an A4 page in Russian and writes such pages out as a PDF.
 * SaveReportPdf builds the whole document in memory through ReportPdf, which hands its pages to
 * DrawReportPage; that draws two columns of tables, then the graph from ReportPlot across both,
 * then the checks. Positions are in millimetres and Sheet turns them into device pixels. The
 * height that tables and paragraphs take is carried down the page, so a longer block pushes down
 * what follows it. The overloads that take bare driver reports wrap them in pages without a
 * measured curve.
 */
#include "pdf/report_page.h"

#include "pdf/report_face.h"
#include "pdf/value_cell.h"

#include "analysis/air.h"
#include "calc/failure.h"
#include "calc/number_text.h"
#include "files/file_io.h"
#include "plot/impedance_plot.h"
#include "sweep/driver_model.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace vufelor::pdf {
namespace {

using analysis::Group;
using analysis::Quantity;

constexpr double PageWidth = 210.0; // A4, mm
constexpr double Margin = 15.0;     // mm
constexpr double RowHeight = 4.6;   // mm, one row of a table
// A table's columns from its left edge, in mm: symbol, value ± uncertainty, unit, meaning.
constexpr double ValueColumn = 14, UnitColumn = 50, MeaningColumn = 62;
constexpr double PlotHeight = 70; // mm
// The value's cell ends at 14 + 34.5 = 48.5 mm, 1.5 mm before the unit. Widening ValueColumnWidth
// means moving the unit and meaning columns too.
static_assert(ValueColumn + ValueColumnWidth < UnitColumn, "a gap before the unit");

// The length is passed along because a string_view need not end in a zero byte.
QString Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString Number(double value) {
    return Text(calc::SignificantText(value, 4, ','));
}

// 142000 as "1,42·10⁵", as a reader writes it.
QString Scientific(double value) {
    // The value must be positive, since the logarithm gives no usable exponent otherwise. For
    // 142000 it is 5.15, rounded down to 5, which leaves 1.42 before the power. Rounding down
    // rather than towards zero keeps the mantissa at 1 or more for values below 1 as well.
    const int exponent = static_cast<int>(std::floor(std::log10(value)));
    return Number(value / std::pow(10.0, exponent)) + Text(calc::TimesPowerOfTen(exponent));
}

// Drawing in millimetres from the paper's top-left corner.
class Sheet {
public:
    // At 300 dots per inch the scale is 300 / 25.4 = 11.8 pixels per mm, so the 210 mm of paper
    // are about 2480 pixels.
    Sheet(QPainter& painter, double dotsPerInch) : p_(painter), scale_(dotsPerInch / 25.4) {}

    // Sizes stay in points and are not multiplied by the scale: Qt converts them with the paint
    // device's own resolution. The dotsPerInch given to the sheet must therefore match the device,
    // or text and positions would disagree.
    QFont font(double points, bool bold = false) const { return ReportFont(points, bold); }

    // Text with its baseline at y.
    void text(double x, double y, const QString& text, const QFont& font,
              const QColor& color = Qt::black) {
        p_.setFont(font);
        p_.setPen(color);
        p_.drawText(QPointF(x * scale_, y * scale_), text);
    }

    // Text wrapped into a column of the width; returns the height it took, in mm.
    double paragraph(double x, double y, double width, const QString& text, const QFont& font,
                     const QColor& color = Qt::black) {
        p_.setFont(font);
        p_.setPen(color);
        QRectF used;
        // The 100 mm are only room to wrap into. The height returned comes from the rectangle Qt
        // reports as used, so callers can place the next block right below the text.
        p_.drawText(QRectF(x * scale_, y * scale_, width * scale_, 100 * scale_),
                    Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text, &used);
        return used.height() / scale_;
    }

    void rule(double x1, double x2, double y) {
        p_.setPen(QPen(QColor(120, 120, 120), 0.2 * scale_));
        p_.drawLine(QPointF(x1 * scale_, y * scale_), QPointF(x2 * scale_, y * scale_));
    }

    double pixels(double millimetres) const { return millimetres * scale_; }

    QRectF area(double x, double y, double width, double height) const {
        return {x * scale_, y * scale_, width * scale_, height * scale_};
    }

    QPainter& painter() { return p_; }

private:
    QPainter& p_;
    double scale_;
};

// One group of quantities as a table: symbol, value ± uncertainty, unit, what it is.
double DrawTable(Sheet& sheet, double x, double y, const QString& title,
                 const analysis::DriverReport& driver, Group group) {
    // Here y is the baseline of the title. The rule lies 1.5 mm below it and the first row's
    // baseline 4.6 mm below the rule: a title at 36 mm puts the first row at 42.1 mm.
    sheet.text(x, y, title, sheet.font(10, true));
    y += 1.5;
    sheet.rule(x, x + 88, y);
    y += RowHeight;
    for (std::size_t q = 0; q < analysis::QuantityCount; ++q) {
        // The index q runs over all quantities and also picks the value and its uncertainty, so
        // both arrays must stay in the order of QuantityAt. Rows of other groups are skipped
        // before y moves and leave no gap.
        const auto& info = analysis::Info(analysis::QuantityAt(q));
        if (info.group != group) {
            continue;
        }
        sheet.text(x, y, Text(info.symbolRu), sheet.font(9, true));
        const double value = driver.values[q];
        const QColor unknown(110, 110, 110);
        // The order of the tests decides the wording. A quantity that was not measured is named so
        // before its value is looked at; the missing weight is blamed only for a value that is not
        // finite and needs the moving mass; what remains is a failed calculation, in red.
        if (analysis::NotMeasured(driver.values, analysis::QuantityAt(q))) {
            sheet.text(x + ValueColumn, y, QStringLiteral("не измерено"), sheet.font(9), unknown);
        } else if (std::isfinite(value)) {
            // Up to the unit's column, less a gap.
            const ValueCell cell =
                FitValueCell(value, driver.uncertainties[q], sheet.font(9),
                             sheet.painter().device(), sheet.pixels(ValueColumnWidth));
            sheet.text(x + ValueColumn, y, cell.text, cell.font);
        } else if (driver.withoutWeight && analysis::NeedsMovingMass(analysis::QuantityAt(q))) {
            sheet.text(x + ValueColumn, y, QStringLiteral("нужен грузик"), sheet.font(9), unknown);
        } else {
            sheet.text(x + ValueColumn, y, QStringLiteral("не вычислено"), sheet.font(9),
                       QColor(180, 0, 0));
        }
        sheet.text(x + UnitColumn, y, Text(info.unitRu), sheet.font(9));
        sheet.text(x + MeaningColumn, y, Text(info.meaningRu), sheet.font(7.5), QColor(90, 90, 90));
        y += RowHeight;
    }
    // After the last row y is already one row further down, and 2 mm more separate the next block.
    return y + 2;
}

QString CheckStatus(const analysis::Check& check, QColor& color) {
    // Whether the check ran is asked first, because a check that did not run has no meaningful
    // result to show. Severity matters only for one that ran and failed.
    if (!check.ran) {
        color = QColor(110, 110, 110);
        return QStringLiteral("не проверено");
    }
    if (check.passed) {
        color = QColor(0, 120, 0);
        return QStringLiteral("в порядке");
    }
    switch (check.severity) {
    case analysis::Severity::Error:
        color = QColor(190, 0, 0);
        return QStringLiteral("ошибка");
    case analysis::Severity::Warning:
        color = QColor(200, 110, 0);
        return QStringLiteral("внимание");
    case analysis::Severity::Note:
        // Leaves the switch for the blue note below, so that the function sets a colour and
        // returns a text on every path.
        break;
    }
    color = QColor(0, 70, 160);
    return QStringLiteral("заметка");
}

// Where the page's ± come from: the resolutions the report was given, in words.
QString ResolutionText(const analysis::Resolutions& resolutions) {
    QStringList parts;
    // The resolutions share their index with the first ReadingCount quantities, so the readings
    // must stay at the front of the quantity order. A relative amount is a fraction: 0.005 is
    // printed as 0.5 %, while an absolute one carries the quantity's unit.
    for (std::size_t i = 0; i < analysis::ReadingCount; ++i) {
        const auto& info = analysis::Info(analysis::QuantityAt(i));
        const analysis::Resolution& r = resolutions[i];
        parts << Text(info.symbolRu) + QStringLiteral(" ") +
                     (r.relative ? Number(100 * r.amount) + QStringLiteral(" %")
                                 : Number(r.amount) + QStringLiteral(" ") + Text(info.unitRu));
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace

plot::ImpedancePlot ReportPlot(const analysis::DriverReport& driver, const sweep::Curve* measured) {
    const auto& v = driver.values;
    plot::ImpedancePlot plot;
    plot::LabelInRussian(plot);
    if (measured != nullptr && !measured->points.empty()) {
        plot::ImpedanceCurve curve;
        curve.label = QStringLiteral("измерено");
        curve.color = QColor(110, 110, 110);
        for (const sweep::CurvePoint& point : measured->points) {
            // No phase is passed on, here or for the model below: the report's graph shows the
            // magnitude only.
            curve.points.push_back({point.frequency, point.magnitude, std::nullopt});
        }
        plot.curves.push_back(std::move(curve));
    }
    const double re = At(v, Quantity::Re), fs = At(v, Quantity::Fs);
    const double qms = At(v, Quantity::Qms), qes = At(v, Quantity::Qes);
    const double l = At(v, Quantity::L);
    // Without L the model still shows the resonance, which is what the readings are about.
    const bool withL = std::isfinite(l) && l >= 0;
    // Taken before the model is added, when the list can hold nothing but the measured curve.
    // Being true, it also guarantees that measured is not null and has points, which front() and
    // back() below rely on.
    const bool hasMeasured = !plot.curves.empty();
    plot.title = hasMeasured ? QStringLiteral("Модуль сопротивления: измеренный")
                             : QStringLiteral("Модуль сопротивления");
    // Each of the four must be finite and positive. Otherwise no model is drawn, and without a
    // measured curve the list stays empty, which DrawReportPage checks.
    if (std::isfinite(re) && re > 0 && std::isfinite(qms) && qms > 0 && std::isfinite(qes) &&
        qes > 0 && fs > 0 && std::isfinite(fs)) {
        const auto model = sweep::ModelFromParameters(re, fs, qms, qes, withL ? l : 0.0);
        plot::ImpedanceCurve curve;
        curve.label = QStringLiteral("модель");
        curve.color = QColor(20, 60, 160);
        curve.dashed = hasMeasured; // over the measured curve, which it should follow
        // Over the measured curve where there is one; otherwise whole decades from below F1 to
        // where the coil's inductance shows, which the plot's axis takes as they are.
        const double low = hasMeasured ? measured->points.front().frequency
                                       : std::pow(10.0, std::floor(std::log10(fs / 3)));
        const double high = hasMeasured ? measured->points.back().frequency
                                        : std::pow(10.0, std::ceil(std::log10(fs * 20)));
        constexpr int Points = 240;
        for (int i = 0; i <= Points; ++i) {
            // Equal ratios between neighbours space the points evenly on a logarithmic axis. From
            // 10 to 1000 Hz the 240 steps give 120 per decade, and i = 0 and i = Points land on
            // the band's ends. The cast keeps the division from being an integer one.
            const double f = low * std::pow(high / low, double(i) / Points);
            curve.points.push_back({f, std::abs(sweep::Impedance(model, f)), std::nullopt});
        }
        plot.curves.push_back(std::move(curve));
        plot.title += (hasMeasured ? QStringLiteral(" и модели") : QStringLiteral(" модели")) +
                      (withL ? QStringLiteral(" по Re, Fs, Qms, Qes и L")
                             : QStringLiteral(" по Re, Fs, Qms и Qes (L не вычислена)"));
    }
    // Markers do not depend on the curves, so a plot can have them and still have no curve. Values
    // that are not finite, or not above zero, get none.
    for (auto [q, label] :
         {std::pair{Quantity::Fs, "Fs"}, {Quantity::F1, "F1"}, {Quantity::F2, "F2"}}) {
        if (std::isfinite(At(v, q)) && At(v, q) > 0) {
            plot.frequencyMarkers.push_back({QString::fromLatin1(label), At(v, q)});
        }
    }
    if (std::isfinite(At(v, Quantity::R12))) {
        plot.impedanceMarkers.push_back({QStringLiteral("R12"), At(v, Quantity::R12)});
    }
    return plot;
}

void DrawReportPage(QPainter& painter, double dotsPerInch, const ReportPage& page,
                    const QDate& date) {
    const analysis::DriverReport& driver = page.driver;
    Sheet sheet(painter, dotsPerInch);
    const double right = PageWidth - Margin;
    double y = Margin + 5;
    sheet.text(Margin, y, QStringLiteral("Вуфелор: параметры Тиля-Смолла"), sheet.font(15, true));
    y += 7;
    const QString model =
        driver.model.empty() ? QStringLiteral("(без названия)") : Text(driver.model);
    sheet.text(Margin, y, QStringLiteral("Модель: ") + model, sheet.font(11, true));
    sheet.text(right - 32, y,
               QStringLiteral("Дата: ") + date.toString(QStringLiteral("dd.MM.yyyy")),
               sheet.font(10));
    y += 2;
    sheet.rule(Margin, right, y);
    y += 7;

    // Both columns start at this height. The left one holds the readings and results, the right
    // one the derived parameters and the notes; y and yRight then run down separately until the
    // graph.
    const double top = y;
    y = DrawTable(sheet, Margin, y, QStringLiteral("Исходные данные"), driver, Group::Reading);
    y = DrawTable(sheet, Margin, y + 2, QStringLiteral("Результаты"), driver, Group::Result);
    const double column = Margin + 92;
    double yRight = DrawTable(sheet, column, top, QStringLiteral("Производные параметры"), driver,
                              Group::Derived);
    // All four arguments go into a single arg call, which replaces the markers in one pass.
    // Chained calls would search the inserted texts again, and the resolutions contain percent
    // signs of their own.
    yRight += sheet.paragraph(
        column, yRight, right - column,
        QStringLiteral("± — стандартная неопределённость. У исходных данных — от разрешения "
                       "ручных приборов (равномерное распределение в пределах шага δ, δ/(2√3)): "
                       "%4; у остальных величин — распространённая из них по формулам "
                       "программы. Для отсчётов, снятых с кривой сопротивления, это не "
                       "погрешность подгонки: её показывают окно кривой и «vufelor-cli fit». "
                       "Воздух: ρc² = %1 Па, c = %2 м/с, ρ = %3 кг/м³. SPL — в "
                       "полупространстве.")
            .arg(Scientific(double(analysis::RhoCSquared)), Number(double(analysis::SpeedOfSound)),
                 Number(double(analysis::AirDensity)), ResolutionText(driver.resolutions)),
        sheet.font(7.5), QColor(70, 70, 70));
    if (driver.withoutWeight) {
        yRight += 1.5 + sheet.paragraph(column, yRight + 1.5, right - column,
                                        Text(analysis::WithoutWeightRussian), sheet.font(8, true),
                                        QColor(150, 60, 0));
    }
    // The curve across the whole width, under both columns; an empty frame would say nothing.
    const double plotTop = std::max(y, yRight) + 2;
    const plot::ImpedancePlot graph = ReportPlot(driver, page.measured ? &*page.measured : nullptr);
    if (graph.curves.empty()) {
        y = plotTop + 4;
        sheet.text(Margin, y,
                   QStringLiteral("График не построен: для модели нужны Re, Fs, Qms и Qes."),
                   sheet.font(9), QColor(110, 110, 110));
    } else {
        const double plotBottom = plotTop + PlotHeight;
        // Keeps whatever the plot changes in the painter's state from reaching the checks drawn
        // after it.
        painter.save();
        plot::DrawImpedancePlot(
            painter, sheet.area(Margin, plotTop, right - Margin, plotBottom - plotTop), graph);
        painter.restore();
        y = plotBottom;
    }
    y += 6;
    sheet.text(Margin, y, QStringLiteral("Проверки отсчётов"), sheet.font(10, true));
    y += 1.5;
    sheet.rule(Margin, right, y);
    y += 1.5;
    for (const auto& check : driver.checks) {
        QColor color;
        const QString status = CheckStatus(check, color);
        // Text is placed by its baseline but a paragraph by its top, so 3 mm more bring the status
        // level with the first line of the check. The paragraph's height then moves y, since its
        // text may wrap.
        sheet.text(Margin, y + 3, status, sheet.font(8, true), color);
        y += sheet.paragraph(Margin + 24, y, right - Margin - 24, Text(check.russian),
                             sheet.font(8)) +
             1.2;
    }
}

QByteArray ReportPdf(const std::vector<ReportPage>& pages, const QDate& date) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // Without margins the painter's origin is the paper's corner, from which Sheet measures;
        // DrawReportPage keeps its own 15 mm.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(300);
        writer.setTitle(QStringLiteral("Вуфелор: отчёт об измерении"));
        writer.setCreator(QStringLiteral("Вуфелор"));
        QPainter painter;
        if (!painter.begin(&writer)) {
            throw calc::Failure("The PDF report could not be started");
        }
        for (std::size_t i = 0; i < pages.size(); ++i) {
            // Starting the painter already opens the first page, so a new one is needed only from
            // the second on. An empty list still gives a document, with one blank page.
            if (i != 0) {
                writer.newPage();
            }
            DrawReportPage(painter, writer.resolution(), pages[i], date);
        }
        painter.end();
    }
    return buffer.data();
}

QByteArray ReportPdf(const std::vector<analysis::DriverReport>& drivers, const QDate& date) {
    std::vector<ReportPage> pages;
    for (const analysis::DriverReport& driver : drivers) {
        pages.push_back({driver, std::nullopt});
    }
    return ReportPdf(pages, date);
}

void SaveReportPdf(const std::string& path, const std::vector<analysis::DriverReport>& drivers,
                   const QDate& date) {
    std::vector<ReportPage> pages;
    for (const analysis::DriverReport& driver : drivers) {
        pages.push_back({driver, std::nullopt});
    }
    SaveReportPdf(path, pages, date);
}

void SaveReportPdf(const std::string& path, const std::vector<ReportPage>& pages,
                   const QDate& date) {
    // The document is complete in memory before the file is touched, so a failure while drawing
    // leaves an existing file as it was. The length is given explicitly because PDF data may
    // contain zero bytes.
    const QByteArray bytes = ReportPdf(pages, date);
    files::WriteWholeFile(
        path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

} // namespace vufelor::pdf
