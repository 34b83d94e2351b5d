#include "measure_window/curve_view.h"

#include "plot/impedance_plot.h"

#include <QPainter>

#include <cmath>
#include <complex>
#include <numbers>

namespace vufelor::measure_window {

CurveView::CurveView(QWidget* parent) : QWidget(parent) {
    setMinimumSize(480, 300);
}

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
    plot::ImpedanceCurve measured{QStringLiteral("измерено"), {}, Qt::black, false};
    for (const sweep::CurvePoint& p : curve_.points)
        measured.points.push_back({p.frequency, p.magnitude, p.phase});
    plot.curves.push_back(measured);
    if (fit_) {
        plot::ImpedanceCurve model{QStringLiteral("модель"), {}, Qt::red, true};
        for (const sweep::CurvePoint& p : curve_.points) {
            const std::complex<double> z = sweep::Impedance(*fit_, p.frequency);
            model.points.push_back(
                {p.frequency, std::abs(z), std::arg(z) * 180 / std::numbers::pi});
        }
        plot.curves.push_back(model);
    }
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    plot::DrawImpedancePlot(painter, QRectF(rect()), plot);
}

} // namespace vufelor::measure_window
