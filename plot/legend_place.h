#pragma once

#include <QPolygonF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace vufelor::plot {

// Where in the plot area a legend of this size covers nothing that is drawn: the first place
// that no line crosses or enters, `gap` away from the frame, of the four corners (top right, top
// left, bottom right, bottom left), then places along the top edge and along the bottom edge,
// from right to left. The lines are the curves, their phase and the markers, as drawn. Nothing
// when every place is taken: the legend then goes outside the plot area.
std::optional<QRectF> FreeLegendPlace(const QRectF& plotArea, const QSizeF& legend, double gap,
                                      const std::vector<QPolygonF>& lines);

} // namespace vufelor::plot
