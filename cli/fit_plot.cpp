/*
 * Draws the measured impedance curves and the fitted model into one picture and returns its bytes.
 * Curves, markers and notes are first gathered into a plot description that does not depend on the
 * output format; the same description is then painted either on an SVG generator or on a raster
 * image saved as PNG. Both branches write through one buffer into one byte array, so painting has
 * to be finished before the array is returned.
 */
#include "cli/fit_plot.h"

#include "plot/curve_lines.h"
#include "plot/impedance_plot.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#ifdef VUFELOR_SVG
#include <QSvgGenerator>
#endif

#include <cmath>
#include <complex>
#include <numbers>

namespace vufelor::cli {
namespace {

constexpr int Width = 1200, Height = 800;
constexpr int ModelSteps = 600; // points of a model line across the picture

QString Value(double value, int digits = 4) {
    return QString::number(value, 'g', digits);
}

std::vector<QString> Notes(const sweep::ModelFit& fit) {
    const sweep::DriverModel& m = fit.model;
    // Le is scaled by 1000 for mH and the fit's fractions by 100 for percent: a Le of 0.0005 reads
    // 0.5 mH.
    std::vector<QString> notes{
        QStringLiteral("fit: ") + QString::fromStdString(sweep::FitModelName(fit.choice)) +
            QStringLiteral(", ") + sweep::RatingName(fit.rating),
        QStringLiteral("Re %1 ohm (held)").arg(Value(m.Re)),
        QStringLiteral("Fs %1 Hz, Qms %2, Qes %3")
            .arg(Value(m.Fs), Value(m.Qms), Value(sweep::ElectricalQ(m))),
        QStringLiteral("Le %1 mH, L at 1 kHz %2 mH")
            .arg(Value(1000 * m.Le, 3), Value(sweep::InductanceAt1kHzMillihenry(m), 3)),
        QStringLiteral("residual %1 %, noise %2 %")
            .arg(Value(100 * fit.relativeRms, 3), Value(100 * fit.noise, 3))};
    if (fit.mms) {
        notes.push_back(QStringLiteral("Mms %1 g").arg(Value(*fit.mms)));
    }
    return notes;
}

plot::ImpedancePlot Plot(const QString& title, const sweep::Curve& curve,
                         const sweep::CurveReadings& readings, const sweep::ModelFit& fit,
                         const std::vector<FitPlotCurve>& weighted) {
    plot::ImpedancePlot plot;
    plot.title = title;
    plot.curves = {plot::MeasuredLine(QStringLiteral("measured"), curve, QColor(20, 60, 160)),
                   plot::ModelLine(QStringLiteral("model"), curve, fit.model, 1.0,
                                   QColor(200, 40, 30), ModelSteps)};
    // Each entry must point to a curve that lives through this call; the member's default of null
    // is not allowed here.
    for (const FitPlotCurve& w : weighted) {
        const QString mass = Value(w.mass);
        plot.curves.push_back(plot::MeasuredLine(QStringLiteral("measured, +%1 g").arg(mass),
                                                 *w.curve, QColor(30, 140, 60)));
        // The added mass enters the model as a factor: 10 g on an Mms of 20 g gives 1.5, where the
        // free curve has 1.0. Without Mms there is no factor, so the weighted curve gets its
        // measured line alone.
        if (fit.mms) {
            plot.curves.push_back(plot::ModelLine(QStringLiteral("model, +%1 g").arg(mass),
                                                  *w.curve, fit.model, 1 + w.mass / *fit.mms,
                                                  QColor(150, 60, 160), ModelSteps));
        }
    }
    plot.frequencyMarkers = {{QStringLiteral("F1"), readings.F1},
                             {QStringLiteral("Fs"), readings.Fs},
                             {QStringLiteral("F2"), readings.F2}};
    plot.impedanceMarkers = {{QStringLiteral("R12"), readings.R12}};
    plot.notes = Notes(fit);
    return plot;
}

} // namespace

QByteArray DrawFitPlot(bool svg, const QString& title, const sweep::Curve& curve,
                       const sweep::CurveReadings& readings, const sweep::ModelFit& fit,
                       const std::vector<FitPlotCurve>& weighted) {
    const plot::ImpedancePlot plot = Plot(title, curve, readings, fit, weighted);
    const QRectF area(0, 0, Width, Height);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (svg) {
#ifdef VUFELOR_SVG
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(QSize(Width, Height));
        generator.setViewBox(area);
        generator.setTitle(title);
        QPainter painter(&generator);
        painter.fillRect(area, Qt::white);
        plot::DrawImpedancePlot(painter, area, plot);
#endif
    } else {
        QImage image(Width, Height, QImage::Format_RGB32);
        // A new QImage has uninitialised pixels, so the background must be filled first.
        image.fill(Qt::white);
        {
            // The inner block destroys the painter, and so ends the painting, before the image is
            // saved.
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
