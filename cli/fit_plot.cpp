#include "cli/fit_plot.h"

#include "plot/impedance_plot.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <cmath>
#include <complex>
#include <numbers>

namespace vufelor::cli {
namespace {

constexpr int Width = 1200, Height = 800;

plot::ImpedancePlot Plot(const QString& title, const sweep::Curve& curve,
                         const sweep::Readings& readings, const sweep::ModelFit& fit) {
    plot::ImpedanceCurve measured{QStringLiteral("measured"), {}, QColor(20, 60, 160), false};
    for (const sweep::CurvePoint& p : curve.points)
        measured.points.push_back(
            {p.frequency, p.magnitude, curve.hasPhase ? std::optional(p.phase) : std::nullopt});

    // The model on a fine grid of its own, so that it is smooth between sparse points.
    plot::ImpedanceCurve model{fit.lossy ? QStringLiteral("model, lossy inductance")
                                         : QStringLiteral("model"),
                               {},
                               QColor(200, 40, 30),
                               true};
    const double low = std::log(curve.points.front().frequency);
    const double high = std::log(curve.points.back().frequency);
    constexpr int Steps = 600;
    for (int i = 0; i <= Steps; ++i) {
        const double f = std::exp(low + (high - low) * i / Steps);
        const std::complex<double> z = sweep::Impedance(fit.model, f);
        model.points.push_back({f, std::abs(z), std::arg(z) * 180 / std::numbers::pi});
    }

    plot::ImpedancePlot plot;
    plot.title = title;
    plot.curves = {measured, model};
    plot.frequencyMarkers = {{QStringLiteral("F1"), readings.F1},
                             {QStringLiteral("Fs"), readings.Fs},
                             {QStringLiteral("F2"), readings.F2}};
    plot.impedanceMarkers = {{QStringLiteral("R12"), readings.R12}};
    return plot;
}

} // namespace

QByteArray DrawFitPlot(bool svg, const QString& title, const sweep::Curve& curve,
                       const sweep::Readings& readings, const sweep::ModelFit& fit) {
    const plot::ImpedancePlot plot = Plot(title, curve, readings, fit);
    const QRectF area(0, 0, Width, Height);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (svg) {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(QSize(Width, Height));
        generator.setViewBox(area);
        generator.setTitle(title);
        QPainter painter(&generator);
        painter.fillRect(area, Qt::white);
        plot::DrawImpedancePlot(painter, area, plot);
    } else {
        QImage image(Width, Height, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            plot::DrawImpedancePlot(painter, area, plot);
        }
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    return bytes;
}

} // namespace vufelor::cli
