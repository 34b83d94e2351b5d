#pragma once

#include "sweep/curve.h"
#include "sweep/model_fit.h"
#include "sweep/readings.h"

#include <QByteArray>
#include <QString>

namespace vufelor::cli {

// |Z| and phase of the measured curve and of the fitted model over log frequency, with Fs, F1,
// F2 and R12 marked: the bytes of a PNG, or of an SVG.
QByteArray DrawFitPlot(bool svg, const QString& title, const sweep::Curve& curve,
                       const sweep::Readings& readings, const sweep::ModelFit& fit);

} // namespace vufelor::cli
