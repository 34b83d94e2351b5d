#pragma once

#include "sweep/curve.h"
#include "sweep/model_fit.h"
#include "sweep/readings.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace vufelor::cli {

// A curve measured with a weight, drawn with the free one.
struct FitPlotCurve {
    const sweep::Curve* curve = nullptr;
    double mass = 0.0; // g
};

// Whether this build can draw the picture as an SVG (the Windows build has no Qt Svg).
#ifdef VUFELOR_SVG
inline constexpr bool CanDrawSvg = true;
#else
inline constexpr bool CanDrawSvg = false;
#endif

// |Z| and phase of the measured curves and of the fitted model over log frequency, with Fs, F1,
// F2 and R12 marked and the fitted parameters in a box: the bytes of a PNG, or of an SVG.
QByteArray DrawFitPlot(bool svg, const QString& title, const sweep::Curve& curve,
                       const sweep::CurveReadings& readings, const sweep::ModelFit& fit,
                       const std::vector<FitPlotCurve>& weighted = {});

} // namespace vufelor::cli
