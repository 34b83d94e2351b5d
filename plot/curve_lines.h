#pragma once

#include "plot/impedance_plot.h"
#include "sweep/curve.h"
#include "sweep/driver_model.h"

#include <QColor>
#include <QString>

namespace vufelor::plot {

// A measured curve as a line of the plot, with its phase where it has one.
ImpedanceCurve MeasuredLine(const QString& label, const sweep::Curve& curve, QColor color);

// The model as a dashed line on a logarithmic grid of its own over the curve's band, so that
// it is smooth between sparse points. massFactor > 1 is the driver with added weight.
ImpedanceCurve ModelLine(const QString& label, const sweep::Curve& curve,
                         const sweep::DriverModel& model, double massFactor, QColor color,
                         int steps);

} // namespace vufelor::plot
