/*
 * Keeps copies of the last curve and fit it was given and rebuilds the whole plot from them at
 * each repaint. Showing or clearing changes that state and asks Qt for a repaint.
 */
#include "measure_window/curve_view.h"

#include "plot/curve_lines.h"
#include "plot/impedance_plot.h"

#include <QPainter>

namespace vufelor::measure_window {
namespace {

constexpr int ModelSteps = 500; // points of the model's line across the plot

} // namespace

CurveView::CurveView(QWidget* parent) : QWidget(parent) {
    setMinimumSize(480, 300);
}

// Hides QWidget::show() for callers that hold a CurveView. An empty fit removes the earlier model
// line.
void CurveView::show(const sweep::Curve& curve, const std::optional<sweep::DriverModel>& fit) {
    curve_ = curve;
    fit_ = fit;
    update();
}

void CurveView::clear() {
    curve_ = {};
    fit_.reset();
    update();
}

void CurveView::paintEvent(QPaintEvent*) {
    plot::ImpedancePlot plot;
    plot::LabelInRussian(plot);
    plot.curves.push_back(plot::MeasuredLine(QStringLiteral("измерено"), curve_, Qt::black));
    // The model is drawn over the measured curve, so without points it is left out.
    if (fit_ && !curve_.points.empty()) {
        plot.curves.push_back(
            plot::ModelLine(QStringLiteral("модель"), curve_, *fit_, 1.0, Qt::red, ModelSteps));
    }
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    plot::DrawImpedancePlot(painter, QRectF(rect()), plot);
}

} // namespace vufelor::measure_window
