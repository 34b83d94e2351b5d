/*
 * Finds a place for a legend by trying a fixed list of positions in order of preference and
 * returning the first box that no line touches. Each line is split into segments, and each segment
 * is tested against the box. There are 34 candidates: four corners and 15 places along each of two
 * edges.
 */
#include "plot/legend_place.h"

#include <QLineF>

#include <algorithm>

namespace vufelor::plot {
namespace {

// The end points are tested first, because a segment wholly inside the box meets none of its
// edges. The edge test then catches one that passes through with both ends outside.
bool Crosses(const QLineF& segment, const QRectF& box) {
    if (box.contains(segment.p1()) || box.contains(segment.p2())) {
        return true;
    }
    const QLineF edges[] = {{box.topLeft(), box.topRight()},
                            {box.topRight(), box.bottomRight()},
                            {box.bottomRight(), box.bottomLeft()},
                            {box.bottomLeft(), box.topLeft()}};
    return std::any_of(std::begin(edges), std::end(edges), [&segment](const QLineF& edge) {
        return segment.intersects(edge, nullptr) == QLineF::BoundedIntersection;
    });
}

bool Covers(const QRectF& box, const QPolygonF& line) {
    // A single point forms no segment, so it is tested by itself. An empty line covers nothing.
    if (line.size() == 1) {
        return box.contains(line.front());
    }
    for (qsizetype i = 1; i < line.size(); ++i) {
        if (Crosses(QLineF(line[i - 1], line[i]), box)) {
            return true;
        }
    }
    return false;
}

// Places along the top and the bottom edge between the corners: a resonance curve leaves the
// top free between its peak and its rise at high frequencies, often in no corner.
constexpr int Steps = 16;

} // namespace

std::optional<QRectF> FreeLegendPlace(const QRectF& plotArea, const QSizeF& legend, double gap,
                                      const std::vector<QPolygonF>& lines) {
    const QRectF inner = plotArea.adjusted(gap, gap, -gap, -gap);
    // This also guarantees that left does not exceed right, nor top bottom, in the positions
    // below.
    if (legend.width() > inner.width() || legend.height() > inner.height()) {
        return std::nullopt;
    }
    const double left = inner.left(), right = inner.right() - legend.width();
    const double top = inner.top(), bottom = inner.bottom() - legend.height();
    std::vector<QPointF> places = {{right, top}, {left, top}, {right, bottom}, {left, bottom}};
    for (const double y : {top, bottom}) {
        // Steps 0 and 16 would repeat the corners. With left 0 and right 160 the places are 150,
        // 140 and so on down to 10.
        for (int step = 1; step < Steps; ++step) {
            places.emplace_back(right - (right - left) * step / Steps, y);
        }
    }
    for (const QPointF& place : places) {
        const QRectF box(place, legend);
        if (std::none_of(lines.begin(), lines.end(),
                         [&box](const QPolygonF& line) { return Covers(box, line); })) {
            return box;
        }
    }
    return std::nullopt;
}

} // namespace vufelor::plot
