/*
 * Paints an impedance chart with QPainter: magnitude over a logarithmic frequency axis, plus phase
 * on a right-hand scale when a drawable point has one. DrawImpedancePlot turns text sizes into
 * margins, the data into axis ranges, and both into a Frame that maps values to painter
 * coordinates. The legend's place is settled before the final Frame is built, because a legend
 * band takes height from the plot area. Curves are mapped twice, as polygons in DrawnLines for the
 * legend's collision test and as paths in DrawCurve, so the two must agree. Layers paint over each
 * other in order: grid, curves, markers, legend box.
 */
#include "plot/impedance_plot.h"

#include "plot/legend_place.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace vufelor::plot {
namespace {

constexpr double PhaseLimit = 90.0; // an impedance's phase lies within ±90°

// Starts inverted, low at +infinity and high at -infinity, so the first finite value sets both
// ends: after take(5) alone, low and high are both 5. NaN and infinities are ignored.
struct Range {
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    void take(double v) {
        if (std::isfinite(v)) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    }
    // Written as a negation so that a NaN end also counts as empty. A range of one value, low
    // equal to high, is not empty.
    bool empty() const { return !(low <= high); }
};

// The axis ranges, the drawing and the legend's collision lines all skip points by this one test,
// so they agree on what is visible. The frequency must be positive because its logarithm is taken;
// a zero or negative magnitude passes.
bool Drawable(const ImpedancePoint& p) {
    return std::isfinite(p.frequency) && p.frequency > 0 && std::isfinite(p.magnitude);
}

// One usable phase value in one curve is enough to turn on the right margin, the degree scale and
// the phase axis name.
bool AnyPhase(const ImpedancePlot& plot) {
    for (const auto& curve : plot.curves) {
        for (const auto& p : curve.points) {
            if (Drawable(p) && p.phase && std::isfinite(*p.phase)) {
                return true;
            }
        }
    }
    return false;
}

// The largest 1, 2 or 5 times a power of ten at or below a frequency, or the smallest at or
// above it: the axis ends on a round frequency next to the data instead of on a whole decade,
// which would leave most of a decade empty for a curve that stops at 20 kHz.
double RoundFrequency(double frequency, bool up) {
    // The decade's start: 300 has a logarithm of about 2.48, which floors to 2 and gives 100.
    const double power = std::pow(10.0, std::floor(std::log10(frequency)));
    const double steps[] = {1, 2, 5, 10};
    // Starts from the far end of the decade in the search direction and moves towards the
    // frequency. For 300, upwards goes from 1000 to 500, downwards from 100 to 200.
    double chosen = up ? 10 * power : power;
    for (double step : steps) {
        const double candidate = step * power;
        // The relative slack absorbs rounding: a frequency a hair above 200 still ends the axis at
        // 200 instead of jumping to 500.
        if (up && candidate >= frequency * (1 - 1e-9)) {
            chosen = std::min(chosen, candidate);
        }
        if (!up && candidate <= frequency * (1 + 1e-9)) {
            chosen = std::max(chosen, candidate);
        }
    }
    return chosen;
}

// The frequency axis in decades (log10 of Hz), from a round frequency below the lowest one
// drawn to a round one above the highest.
Range FrequencyDecades(const ImpedancePlot& plot) {
    Range r;
    for (const auto& curve : plot.curves) {
        for (const auto& p : curve.points) {
            if (Drawable(p)) {
                r.take(p.frequency);
            }
        }
    }
    // Markers widen the axis too, so one that lies outside the curves' range is still shown.
    for (const auto& m : plot.frequencyMarkers) {
        if (std::isfinite(m.frequency) && m.frequency > 0) {
            r.take(m.frequency);
        }
    }
    // With nothing to draw the axis still needs a width, since Frame::x divides by it.
    if (r.empty()) {
        return {1.0, 4.0}; // 10 Hz to 10 kHz
    }
    Range decades{std::log10(RoundFrequency(r.low, false)),
                  std::log10(RoundFrequency(r.high, true))};
    // At least one decade is shown. A lone frequency of 100 gives 2 and 2, which becomes 2 to 3;
    // without this Frame::x would divide by zero.
    if (decades.high - decades.low < 1) {
        decades.high = decades.low + 1;
    }
    return decades;
}

// A step of 1, 2 or 5 times a power of ten that divides the top into a few intervals.
double NiceStep(double top, int intervals) {
    // The step is rounded up from this value, so the top spans no more than the given number of
    // intervals. A top of 63 in 6 intervals gives 10.5, power 10, and a step of 20. The top must
    // be positive for the logarithm.
    const double raw = top / intervals;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * power >= raw) {
            return factor * power;
        }
    }
    // Reached only if rounding in the logarithm leaves the raw step just above ten times the
    // power.
    return 10 * power;
}

// Magnitudes from zero to a round value above the highest one drawn.
double MagnitudeTop(const ImpedancePlot& plot, double& step) {
    Range r;
    for (const auto& curve : plot.curves) {
        for (const auto& p : curve.points) {
            if (Drawable(p)) {
                r.take(p.magnitude);
            }
        }
    }
    // A marker above all the curves raises the axis top, so its line stays inside the frame.
    for (const auto& m : plot.impedanceMarkers) {
        r.take(m.magnitude);
    }
    // The 5% headroom keeps the peak off the frame's top. A highest magnitude of 60 becomes 63,
    // the step 20, and the top ceil(3.15) * 20 = 80. The fallback of 10 keeps the top positive,
    // because Frame::yMagnitude divides by it.
    const double highest = (r.empty() || r.high <= 0) ? 10.0 : r.high * 1.05;
    step = NiceStep(highest, 6);
    return std::ceil(highest / step) * step;
}

// Six significant digits hide accumulated rounding, so 0.30000000000000004 reads 0.3. From a
// million up the text turns to exponent form, such as 1e+06.
QString Number(double value) {
    return QString::number(value, 'g', 6);
}

// Maps data to painter coordinates, where y grows downwards. It needs a decade range of non-zero
// width and a positive magnitude top. The rectangle is held by value, so a plot area changed later
// needs a new Frame.
class Frame {
public:
    Frame(const QRectF& plotArea, Range decades, double magnitudeTop)
        : area_(plotArea), decades_(decades), magnitudeTop_(magnitudeTop) {}

    // Linear in the logarithm: with decades 1 to 4, a frequency of 100 lands a third of the way
    // across. The result is not clamped to the area.
    double x(double frequency) const {
        const double t = (std::log10(frequency) - decades_.low) / (decades_.high - decades_.low);
        return area_.left() + t * area_.width();
    }
    double yMagnitude(double magnitude) const {
        return area_.bottom() - magnitude / magnitudeTop_ * area_.height();
    }
    // Zero degrees lies at mid-height, +90 on the top edge and -90 on the bottom, as 90 / 180 is
    // half the height.
    double yPhase(double degrees) const {
        return area_.center().y() - degrees / (2 * PhaseLimit) * area_.height();
    }
    bool inside(double frequency) const {
        // A grid line on an end of the axis may come out a rounding error beyond it.
        const double d = std::log10(frequency);
        return d >= decades_.low - 1e-9 && d <= decades_.high + 1e-9;
    }
    const QRectF& area() const { return area_; }
    const Range& decades() const { return decades_; }

private:
    QRectF area_;
    Range decades_;
    double magnitudeTop_;
};

void DrawGrid(QPainter& painter, const Frame& frame, double magnitudeStep, double magnitudeTop,
              bool phase, double line) {
    const QRectF& a = frame.area();
    const QFontMetricsF metrics(painter.font());
    const QPen major(QColor(170, 170, 170), line * 0.6);
    const QPen minor(QColor(215, 215, 215), line * 0.4);

    // Both ends are floored so that partly shown decades are visited, and inside() drops the lines
    // beyond the axis. An axis from 20 Hz to 20 kHz visits decades 1 to 4 but skips 10 Hz and
    // everything from 30 kHz up.
    const int firstDecade = int(std::floor(frame.decades().low));
    const int lastDecade = int(std::floor(frame.decades().high));
    for (int decade = firstDecade; decade <= lastDecade; ++decade) {
        for (int m = 1; m <= 9; ++m) {
            const double f = m * std::pow(10.0, decade);
            if (!frame.inside(f)) {
                continue;
            }
            const double x = frame.x(f);
            painter.setPen(m == 1 ? major : minor);
            painter.drawLine(QPointF(x, a.top()), QPointF(x, a.bottom()));
            // These are the multiples RoundFrequency picks, so both ends of the axis get a label.
            // The lines between stay bare, as they crowd together on a logarithmic scale.
            if (m == 1 || m == 2 || m == 5) {
                painter.setPen(Qt::black);
                const QString text = Number(f);
                painter.drawText(QPointF(x - metrics.horizontalAdvance(text) / 2,
                                         a.bottom() + metrics.ascent() + metrics.descent()),
                                 text);
            }
        }
    }
    // Half a step of slack keeps the top line when repeated addition overshoots the top slightly.
    // With a top of 80 and a step of 20 the limit is 90, so the lines run 0, 20, 40, 60, 80.
    for (double z = 0; z <= magnitudeTop + magnitudeStep / 2; z += magnitudeStep) {
        const double y = frame.yMagnitude(z);
        painter.setPen(z == 0 ? major : minor);
        painter.drawLine(QPointF(a.left(), y), QPointF(a.right(), y));
        painter.setPen(Qt::black);
        const QString text = Number(z);
        // Right-aligned against the frame with one character's gap; lowering the baseline by half
        // the ascent centres the digits on the grid line.
        painter.drawText(
            QPointF(a.left() - metrics.horizontalAdvance(text) - metrics.averageCharWidth(),
                    y + metrics.ascent() / 2),
            text);
    }
    if (phase) {
        painter.setPen(Qt::black);
        // Labels at -90, -45, 0, 45 and 90, with no grid lines of their own. These steps are exact
        // in floating point, so the last one is reached.
        for (double deg = -PhaseLimit; deg <= PhaseLimit; deg += 45) {
            // The lowest label sits above the frame's corner, clear of the frequency labels.
            const double y =
                std::min(frame.yPhase(deg) + metrics.ascent() / 2, a.bottom() - metrics.descent());
            painter.drawText(QPointF(a.right() + metrics.averageCharWidth(), y), Number(deg));
        }
    }
    // The frame goes last to cover the ends of the grid lines. The brush is cleared first, or
    // drawRect could fill over the grid.
    painter.setPen(QPen(Qt::black, line * 0.8));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(a);
}

// Builds both lines in one pass. An undrawable point breaks both, a missing phase breaks only the
// phase line, and the next good point starts afresh with moveTo, so no line bridges a gap. A lone
// point between two gaps adds no segment.
void DrawCurve(QPainter& painter, const Frame& frame, const ImpedanceCurve& curve, double line) {
    QPainterPath magnitude;
    QPainterPath phase;
    bool magnitudeOpen = false;
    bool phaseOpen = false;
    for (const auto& p : curve.points) {
        if (!Drawable(p)) {
            magnitudeOpen = phaseOpen = false;
            continue;
        }
        const QPointF m(frame.x(p.frequency), frame.yMagnitude(p.magnitude));
        magnitudeOpen ? magnitude.lineTo(m) : magnitude.moveTo(m);
        magnitudeOpen = true;
        if (p.phase && std::isfinite(*p.phase)) {
            // A phase beyond the limits runs along the frame's edge instead of leaving it.
            // DrawnLines clamps the same way.
            const double deg = std::clamp(*p.phase, -PhaseLimit, PhaseLimit);
            const QPointF ph(frame.x(p.frequency), frame.yPhase(deg));
            phaseOpen ? phase.lineTo(ph) : phase.moveTo(ph);
            phaseOpen = true;
        } else {
            phaseOpen = false;
        }
    }
    // LegendRows builds the same widths and styles for its swatches, so a change here must be
    // repeated there. The phase takes a thinner pen and a dotted style to stand apart from its
    // magnitude.
    QPen pen(curve.color, line * 1.5);
    pen.setStyle(curve.dashed ? Qt::DashLine : Qt::SolidLine);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(pen);
    painter.drawPath(magnitude);
    pen.setWidthF(line * 0.8);
    pen.setStyle(curve.dashed ? Qt::DashDotLine : Qt::DotLine);
    painter.setPen(pen);
    painter.drawPath(phase);
}

// A marker as drawn: its line across the frame and its label, at the text's baseline.
struct DrawnMarker {
    QLineF line;
    QPointF labelAt;
    QString label;
};

// Shared by DrawMarkers and DrawnLines, so the legend avoids the same lines and labels that are
// painted.
std::vector<DrawnMarker> Markers(const Frame& frame, const ImpedancePlot& plot,
                                 const QFontMetricsF& metrics) {
    const QRectF& a = frame.area();
    std::vector<DrawnMarker> markers;
    // Advances only for markers that are drawn. Baselines sit one, two and three text heights
    // below the top, and the fourth marker returns to the first row.
    int row = 0;
    for (const auto& m : plot.frequencyMarkers) {
        // The sign is tested before inside(), which takes the logarithm.
        if (!(std::isfinite(m.frequency) && m.frequency > 0 && frame.inside(m.frequency))) {
            continue;
        }
        const double x = frame.x(m.frequency);
        // Labels step down so that close markers (F1, Fs, F2) do not overprint.
        const double y = a.top() + metrics.height() * (1 + row++ % 3);
        markers.push_back({QLineF(x, a.top(), x, a.bottom()),
                           QPointF(x + metrics.averageCharWidth() / 2, y), m.label});
    }
    for (const auto& m : plot.impedanceMarkers) {
        if (!std::isfinite(m.magnitude)) {
            continue;
        }
        const double y = frame.yMagnitude(m.magnitude);
        // A negative magnitude maps below the frame. High ones stay inside because MagnitudeTop
        // has counted them.
        if (y < a.top() || y > a.bottom()) {
            continue;
        }
        markers.push_back({QLineF(a.left(), y, a.right(), y),
                           QPointF(a.left() + metrics.averageCharWidth(), y - metrics.descent()),
                           m.label});
    }
    return markers;
}

void DrawMarkers(QPainter& painter, const Frame& frame, const ImpedancePlot& plot, double line) {
    const QPen pen(QColor(200, 30, 30), line * 0.8, Qt::DashLine);
    for (const DrawnMarker& marker : Markers(frame, plot, QFontMetricsF(painter.font()))) {
        // Set again for each marker, because the label's solid pen replaces the dashed one.
        painter.setPen(pen);
        painter.drawLine(marker.line);
        painter.setPen(QColor(200, 30, 30));
        painter.drawText(marker.labelAt, marker.label);
    }
}

// Everything drawn inside the frame, as lines: the legend must cover none of it.
std::vector<QPolygonF> DrawnLines(const Frame& frame, const ImpedancePlot& plot,
                                  const QFontMetricsF& metrics) {
    std::vector<QPolygonF> lines;
    for (const auto& curve : plot.curves) {
        QPolygonF magnitude, phase;
        for (const auto& p : curve.points) {
            // Unlike DrawCurve, this joins the points on either side of a gap. The legend may
            // therefore avoid a gap where nothing is painted.
            if (!Drawable(p)) {
                continue;
            }
            magnitude << QPointF(frame.x(p.frequency), frame.yMagnitude(p.magnitude));
            if (p.phase && std::isfinite(*p.phase)) {
                phase << QPointF(frame.x(p.frequency),
                                 frame.yPhase(std::clamp(*p.phase, -PhaseLimit, PhaseLimit)));
            }
        }
        // Either polygon may be empty, for instance for a curve without phase; an empty one blocks
        // no place.
        lines.push_back(magnitude);
        lines.push_back(phase);
    }
    for (const DrawnMarker& marker : Markers(frame, plot, metrics)) {
        lines.push_back(QPolygonF({marker.line.p1(), marker.line.p2()}));
        // labelAt is a baseline, so the rectangle begins one ascent above it.
        const QRectF label(marker.labelAt.x(), marker.labelAt.y() - metrics.ascent(),
                           metrics.horizontalAdvance(marker.label), metrics.height());
        lines.push_back(QPolygonF(label)); // its outline, closed
    }
    return lines;
}

// The test of AnyPhase for a single curve: one without phase gets no second legend row, even when
// others have one.
bool HasPhase(const ImpedanceCurve& curve) {
    return std::any_of(curve.points.begin(), curve.points.end(), [](const ImpedancePoint& p) {
        return Drawable(p) && p.phase && std::isfinite(*p.phase);
    });
}

// One row of the legend: a curve's magnitude, or its phase (thin and dotted, as drawn).
struct LegendRow {
    QString text;
    QPen pen;
};

// An unlabelled curve gets no row at all, though it is still drawn. A curve labelled A with phase
// gives two rows, "A" and "A, phase" with the default phase label.
std::vector<LegendRow> LegendRows(const ImpedancePlot& plot, double line) {
    std::vector<LegendRow> rows;
    for (const auto& curve : plot.curves) {
        if (curve.label.isEmpty()) {
            continue;
        }
        // Must match the pens in DrawCurve, or the swatches would not look like the lines they
        // name.
        QPen pen(curve.color, line * 1.5);
        pen.setStyle(curve.dashed ? Qt::DashLine : Qt::SolidLine);
        rows.push_back({curve.label, pen});
        if (HasPhase(curve)) {
            pen.setWidthF(line * 0.8);
            pen.setStyle(curve.dashed ? Qt::DashDotLine : Qt::DotLine);
            rows.push_back({curve.label + QStringLiteral(", ") + plot.phaseLabel, pen});
        }
    }
    return rows;
}

// The notes broken between words into lines that fit the width: a warning is read whole, however
// narrow the window.
QStringList NoteLines(const std::vector<QString>& notes, const QFontMetricsF& metrics,
                      double width) {
    QStringList lines;
    for (const QString& note : notes) {
        QString line;
        // Skipping empty parts collapses runs of spaces into one.
        for (const QString& word : note.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            // A word wider than the limit is not cut: with the line still empty it is taken whole
            // and runs past the width.
            if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
                lines << line;
                // Continuation lines are indented to tell them from the start of the next note.
                // The indent counts towards the width when further words are tried.
                line = QStringLiteral("    ") + word;
            } else {
                line = longer;
            }
        }
        // Flushes the last line. An empty note adds one empty line, so it works as a spacer.
        lines << line;
    }
    return lines;
}

// Leaves two characters free on each side; DrawNotes starts its text two characters in.
double NoteWidth(const QRectF& area, const QFontMetricsF& metrics) {
    return area.width() - metrics.averageCharWidth() * 4;
}

// Below the frequency axis's name, clear of every curve.
void DrawNotes(QPainter& painter, const QRectF& area, const QStringList& lines) {
    const QFontMetricsF metrics(painter.font());
    // Counted up from the area's bottom so that the last line ends there. With two lines of height
    // 10 and a bottom at 100, the block starts at 80 and the first baseline is one ascent lower.
    double y = area.bottom() - metrics.height() * double(lines.size()) + metrics.ascent();
    painter.setPen(Qt::black);
    for (const QString& line : lines) {
        painter.drawText(QPointF(area.left() + metrics.averageCharWidth() * 2, y), line);
        y += metrics.height();
    }
}

// The legend's rows stacked in a box of this size, or, outside the frame, side by side in as
// many lines as the width needs.
class Legend {
public:
    Legend(const ImpedancePlot& plot, const QFontMetricsF& metrics, double line)
        : rows_(LegendRows(plot, line)), metrics_(metrics),
          swatch_(metrics.averageCharWidth() * 4) {}

    bool empty() const { return rows_.empty(); }

    // The extra character of width is split by drawBox into half on each side. The height holds
    // one text line for each row plus a descent of padding.
    QSizeF boxSize() const {
        double widest = 0;
        for (const LegendRow& row : rows_) {
            widest = std::max(widest, entryWidth(row));
        }
        return {widest + metrics_.averageCharWidth(),
                metrics_.height() * double(rows_.size()) + metrics_.descent()};
    }

    // The box, in a free corner: on a white ground, that covers nothing drawn.
    void drawBox(QPainter& painter, const QRectF& box) const {
        // Inside the frame this hides only grid lines, since the place was chosen clear of curves
        // and markers.
        painter.fillRect(box, Qt::white);
        QPointF at(box.left() + metrics_.averageCharWidth() / 2,
                   box.top() + metrics_.height() - metrics_.descent() / 2);
        for (const LegendRow& row : rows_) {
            drawEntry(painter, at, row);
            at.ry() += metrics_.height();
        }
    }

    // Side by side in a band `width` wide: how high the band is, and the entries drawn in it.
    double bandHeight(double width) const { return metrics_.height() * double(bandLines(width)); }
    // Wraps by the same rule as bandLines, so the entries fill just the lines that bandHeight
    // reserved. Change both together, and draw in a band of the width that was measured.
    void drawBand(QPainter& painter, const QRectF& band) const {
        QPointF at(band.left(), band.top() + metrics_.ascent());
        for (const LegendRow& row : rows_) {
            const double width = entryWidth(row) + metrics_.averageCharWidth() * 2;
            // The first entry of a line stays even if it is too wide; wrapping it would only leave
            // an empty line above.
            if (at.x() > band.left() && at.x() + width > band.right()) {
                at = QPointF(band.left(), at.y() + metrics_.height());
            }
            drawEntry(painter, at, row);
            at.rx() += width;
        }
    }

private:
    // Swatch, half a character's gap, then text: the layout drawEntry paints.
    double entryWidth(const LegendRow& row) const {
        return swatch_ + metrics_.averageCharWidth() / 2 + metrics_.horizontalAdvance(row.text);
    }

    // Counts lines without painting. In a width of 100, three entries of 40 each reach 80 and then
    // 120, so the third wraps and the result is 2.
    int bandLines(double width) const {
        int lines = rows_.empty() ? 0 : 1;
        double x = 0;
        for (const LegendRow& row : rows_) {
            const double entry = entryWidth(row) + metrics_.averageCharWidth() * 2;
            if (x > 0 && x + entry > width) {
                ++lines;
                x = 0;
            }
            x += entry;
        }
        return lines;
    }

    // A swatch of the line and its name, the text's baseline at `at`.
    void drawEntry(QPainter& painter, QPointF at, const LegendRow& row) const {
        // Raises the swatch above the baseline, to about the middle of the small letters.
        const double y = at.y() - metrics_.ascent() / 3;
        painter.setPen(row.pen);
        painter.drawLine(QPointF(at.x(), y), QPointF(at.x() + swatch_, y));
        painter.setPen(Qt::black);
        painter.drawText(QPointF(at.x() + swatch_ + metrics_.averageCharWidth() / 2, at.y()),
                         row.text);
    }

    std::vector<LegendRow> rows_;
    QFontMetricsF metrics_;
    double swatch_;
};

} // namespace

// Replaces only the axis names and the phase label; the title, curve labels and notes stay as the
// caller set them. Call it before drawing, since the legend text is composed then.
void LabelInRussian(ImpedancePlot& plot) {
    plot.frequencyAxis = QStringLiteral("f, Гц");
    plot.magnitudeAxis = QStringLiteral("|Z|, Ом");
    plot.phaseAxis = QStringLiteral("фаза, °");
    plot.phaseLabel = QStringLiteral("фаза");
}

void DrawImpedancePlot(QPainter& painter, const QRectF& area, const ImpedancePlot& plot) {
    // Every return below must restore the painter, or the caller would be left with this font, pen
    // and clip.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(area);

    // Text and lines scale with the area, so the plot looks the same on a page and on screen.
    QFont font = painter.font();
    // An area 720 high gives 20-pixel text and lines of 1.8. The lower limit of 1 matters because
    // Qt requires a positive pixel size.
    font.setPixelSize(std::max(1, int(area.height() / 36)));
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const double line = std::max(1.0, area.height() / 400);

    const bool phase = AnyPhase(plot);
    // Room for a five-digit label plus the rotated axis name beside it. The right side mirrors it
    // only when there is a phase scale to hold.
    const double left = metrics.horizontalAdvance(QStringLiteral("00000")) + metrics.height() * 1.5;
    const double right = phase ? left : metrics.averageCharWidth() * 3;
    const double top = metrics.height() * (plot.title.isEmpty() ? 1 : 2.5);
    // The notes are wrapped before the layout, because their line count sets the bottom margin.
    const QStringList noteLines = NoteLines(plot.notes, metrics, NoteWidth(area, metrics));
    // The 2.8 rows hold the frequency labels and the axis name, which ends 2.7 text heights below
    // the frame. Two note lines make it 2.8 + 2 + 0.5 = 5.3 rows.
    const double bottom =
        metrics.height() * (2.8 + double(noteLines.size()) + (noteLines.empty() ? 0.0 : 0.5));
    QRectF plotArea = area.adjusted(left, top, -right, -bottom);
    // Too small an area draws nothing at all, not even the title, and keeps the divisions in the
    // mapping away from an empty rectangle.
    if (plotArea.width() <= 0 || plotArea.height() <= 0) {
        painter.restore();
        return;
    }

    double magnitudeStep = 1;
    const double magnitudeTop = MagnitudeTop(plot, magnitudeStep);
    const Range decades = FrequencyDecades(plot);
    // The legend stands in a corner of the frame that nothing drawn runs through; where every
    // corner is taken, in a band of its own between the title and the frame.
    const Legend legend(plot, metrics, line);
    std::optional<QRectF> legendBox;
    QRectF legendBand;
    if (!legend.empty()) {
        // Tested against a trial Frame over the full plot area. When a box is found the area stays
        // as it is, so the final Frame maps identically and the result holds.
        legendBox =
            FreeLegendPlace(plotArea, legend.boxSize(), metrics.descent(),
                            DrawnLines(Frame(plotArea, decades, magnitudeTop), plot, metrics));
        if (!legendBox) {
            const double band = legend.bandHeight(plotArea.width()) + metrics.descent();
            // Taken from the old top edge, so it must be built before setTop moves that edge down.
            // The bottom edge stays, and only the frame's height shrinks.
            legendBand = QRectF(plotArea.left(), plotArea.top(), plotArea.width(), band);
            plotArea.setTop(plotArea.top() + band);
            if (plotArea.height() <= 0) {
                painter.restore();
                return;
            }
        }
    }
    const Frame frame(plotArea, decades, magnitudeTop);

    painter.setPen(Qt::black);
    if (!plot.title.isEmpty()) {
        QFont titleFont = font;
        titleFont.setBold(true);
        painter.setFont(titleFont);
        painter.drawText(QRectF(area.left(), area.top(), area.width(), metrics.height() * 2),
                         Qt::AlignCenter, plot.title);
        // DrawGrid and DrawMarkers measure and draw with the painter's current font, so the bold
        // one must not stay.
        painter.setFont(font);
    }
    // Runs before the clip is narrowed, because its labels lie outside the frame. It also leaves
    // the black pen that the axis names use.
    DrawGrid(painter, frame, magnitudeStep, magnitudeTop, phase, line);

    // Axis names: frequency below, magnitude rotated on the left, phase on the right.
    painter.drawText(QRectF(plotArea.left(), plotArea.bottom() + metrics.height() * 1.2,
                            plotArea.width(), metrics.height() * 1.5),
                     Qt::AlignCenter, plot.frequencyAxis);
    painter.save();
    // Moves the origin to the middle of the frame's height, so after the turn a rectangle centred
    // on zero runs along the frame's side. This name reads upwards, the phase name downwards.
    painter.translate(area.left() + metrics.height() * 0.8, plotArea.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-plotArea.height() / 2, -metrics.height(), plotArea.height(),
                            metrics.height() * 1.5),
                     Qt::AlignCenter, plot.magnitudeAxis);
    painter.restore();
    if (phase) {
        painter.save();
        painter.translate(area.right() - metrics.height() * 0.8, plotArea.center().y());
        painter.rotate(90);
        painter.drawText(QRectF(-plotArea.height() / 2, -metrics.height(), plotArea.height(),
                                metrics.height() * 1.5),
                         Qt::AlignCenter, plot.phaseAxis);
        painter.restore();
    }

    // Cuts off whatever leaves the frame, such as negative magnitudes or the outer half of a thick
    // line on its edge.
    painter.setClipRect(plotArea);
    for (const auto& curve : plot.curves) {
        DrawCurve(painter, frame, curve, line);
    }
    DrawMarkers(painter, frame, plot, line);
    if (legendBox) {
        legend.drawBox(painter, *legendBox);
    }
    // The band and the notes lie outside the frame, so the clip is widened again first.
    painter.setClipRect(area);
    // Still the default empty rectangle when the legend has a box or no rows.
    if (!legendBand.isEmpty()) {
        legend.drawBand(painter, legendBand);
    }
    DrawNotes(painter, area, noteLines);
    painter.restore();
}

} // namespace vufelor::plot
