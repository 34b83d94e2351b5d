#include "plot/impedance_plot.h"
#include "plot/legend_place.h"
#include "sweep/driver_model.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <limits>
#include <numbers>

using namespace vufelor::plot;

namespace {

const QColor CurveColor(0, 90, 200);

ImpedanceCurve Resonance(int points) {
    const auto model = vufelor::sweep::ModelFromParameters(6.0, 40.0, 4.0, 0.5, 0.5);
    ImpedanceCurve curve{QStringLiteral("model"), {}, CurveColor, false};
    for (int i = 0; i < points; ++i) {
        const double f = 10 * std::pow(1000.0, i / double(points - 1));
        const auto z = vufelor::sweep::Impedance(model, f);
        curve.points.push_back({f, std::abs(z), std::arg(z) * 180 / M_PI});
    }
    return curve;
}

QImage Render(const ImpedancePlot& plot, QSize size = {800, 500}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawImpedancePlot(painter, QRectF(QPointF(0, 0), size), plot);
    return image;
}

bool Near(const QColor& c, const QColor& color, int tolerance = 60) {
    return std::abs(c.red() - color.red()) + std::abs(c.green() - color.green()) +
               std::abs(c.blue() - color.blue()) <
           tolerance;
}

// The highest pixel of a colour: the top of a curve drawn in it.
QPoint HighestPixelOf(const QImage& image, const QColor& color) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (Near(image.pixelColor(x, y), color)) {
                return {x, y};
            }
        }
    }
    return {-1, -1};
}

// How many pixels of a column have a colour close to this one.
int PixelsInColumn(const QImage& image, int x, const QColor& color, int tolerance = 60) {
    int pixels = 0;
    for (int y = 0; y < image.height(); ++y) {
        pixels += Near(image.pixelColor(x, y), color, tolerance);
    }
    return pixels;
}

int ColumnsWith(const QImage& image, const QColor& color, int tolerance = 60) {
    int columns = 0;
    for (int x = 0; x < image.width(); ++x) {
        columns += PixelsInColumn(image, x, color, tolerance) > 0;
    }
    return columns;
}

// The curve window's plot: the measured line and the model, both with phase, F1, Fs, F2 and R12.
ImpedancePlot CurveWindowPlot(ImpedanceCurve measured) {
    ImpedancePlot plot;
    ImpedanceCurve model = measured;
    model.label = QStringLiteral("model");
    model.color = QColor(200, 40, 30);
    for (auto& p : model.points) {
        p.magnitude *= 1.01;
    }
    plot.curves = {measured, model};
    plot.frequencyMarkers = {
        {QStringLiteral("F1"), 30.0}, {QStringLiteral("Fs"), 40.0}, {QStringLiteral("F2"), 55.0}};
    plot.impedanceMarkers = {{QStringLiteral("R12"), 18.0}};
    return plot;
}

// A curve whose phase swings from the top of the frame to its bottom a dozen times: no place
// along either edge is free of it.
ImpedanceCurve SwingingOverTheFrame() {
    ImpedanceCurve curve{QStringLiteral("measured"), {}, CurveColor, false};
    for (int i = 0; i < 2000; ++i) {
        const double t = i / 1999.0;
        curve.points.push_back(
            {10 * std::pow(1000.0, t), 10.0, 89 * std::sin(2 * std::numbers::pi * 12 * t)});
    }
    return curve;
}

// The first row in which the frame's top line spans most of the picture.
int FrameTop(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        int dark = 0;
        for (int x = 0; x < image.width(); ++x) {
            dark += image.pixelColor(x, y).lightness() < 150; // the line, smoothed over two rows
        }
        if (dark > image.width() / 2) {
            return y;
        }
    }
    return -1;
}

} // namespace

class TestImpedancePlot : public QObject {
    Q_OBJECT

private slots:
    // The curve and the markers share one frequency axis: the drawn peak of |Z| lies on the Fs
    // marker.
    void peakSitsAtResonanceOnLogAxis() {
        ImpedancePlot plot;
        plot.curves.push_back(Resonance(400));
        // Neither a legend swatch nor the phase line may rise above the peak.
        plot.curves.back().label.clear();
        for (auto& point : plot.curves.back().points) {
            point.phase.reset();
        }
        plot.frequencyMarkers.push_back({QStringLiteral("Fs"), 40.0});
        const QImage image = Render(plot);
        const QPoint peak = HighestPixelOf(image, CurveColor);
        QVERIFY(peak.x() >= 0);

        // The Fs marker is a dashed red line, smoothed over two columns: the column with the
        // most reddish pixels.
        const auto reddish = [&](int x) {
            int pixels = 0;
            for (int y = 0; y < image.height(); ++y) {
                const QColor c = image.pixelColor(x, y);
                pixels += c.red() - c.green() > 40 && c.red() - c.blue() > 40;
            }
            return pixels;
        };
        int markerColumn = -1;
        int most = 0;
        for (int x = 0; x < image.width(); ++x) {
            const int pixels = reddish(x);
            if (pixels > most) {
                most = pixels;
                markerColumn = x;
            }
        }
        QVERIFY(most > image.height() / 4);
        QVERIFY(markerColumn >= 0);
        QVERIFY2(
            std::abs(peak.x() - markerColumn) <= 3,
            qPrintable(
                QStringLiteral("peak at x=%1, Fs marker at x=%2").arg(peak.x()).arg(markerColumn)));
    }

    // In a free corner the legend hides no pixel of the curves or markers: the picture without a
    // legend (no labels) differs from it only where the legend drew on empty ground or a grid line.
    void legendCoversNoData_data() {
        QTest::addColumn<int>("shape");
        QTest::newRow("resonance with phase and markers") << 0;
        QTest::newRow("rising to the top right, where the legend stood") << 1;
    }
    void legendCoversNoData() {
        QFETCH(int, shape);
        ImpedanceCurve measured = Resonance(300);
        measured.label = QStringLiteral("measured");
        if (shape == 1) {
            for (auto& p : measured.points) {
                p.magnitude += 40 * std::pow(p.frequency / 10000, 0.7);
            }
        }
        const ImpedancePlot plot = CurveWindowPlot(measured);
        ImpedancePlot unlabelled = plot;
        for (auto& curve : unlabelled.curves) {
            curve.label.clear();
        }
        const QImage with = Render(plot), without = Render(unlabelled);
        QCOMPARE(FrameTop(with), FrameTop(without)); // the legend stands inside the frame
        int data = 0;
        for (int y = 0; y < without.height(); ++y) {
            for (int x = 0; x < without.width(); ++x) {
                const QColor c = without.pixelColor(x, y);
                if (c.saturation() > 60) { // the curves, phases and markers; not grey or black
                    ++data;
                    QVERIFY2(with.pixelColor(x, y) == c, qPrintable(QStringLiteral("covered at "
                                                                                   "%1,%2")
                                                                        .arg(x)
                                                                        .arg(y)));
                }
            }
        }
        QVERIFY(data > 1000);
    }

    // Where every place is taken, the legend stands above the frame, which moves down for it.
    void legendWithoutAFreePlaceStandsAboveTheFrame() {
        ImpedancePlot plot;
        plot.curves = {SwingingOverTheFrame()};
        ImpedancePlot unlabelled = plot;
        unlabelled.curves.front().label.clear();
        const QImage with = Render(plot), without = Render(unlabelled);
        const int top = FrameTop(with);
        QVERIFY(top > FrameTop(without));
        // The legend's swatch of the curve's colour lies above the frame.
        bool swatchAbove = false;
        for (int y = 0; y < top; ++y) {
            for (int x = 0; x < with.width(); ++x) {
                swatchAbove = swatchAbove || Near(with.pixelColor(x, y), CurveColor);
            }
        }
        QVERIFY(swatchAbove);
    }

    // The corners in order: top right, top left, bottom right, bottom left, then along the top
    // and the bottom edge; a line through a place passes it over, and none free is none.
    void legendTakesTheFirstFreeCorner_data() {
        QTest::addColumn<QList<QPointF>>("line");
        QTest::addColumn<QPointF>("corner"); // the legend's top left; (-1, -1) for none
        // A 100 × 100 frame, a 30 × 20 legend 2 from the frame.
        QTest::newRow("nothing drawn") << QList<QPointF>{} << QPointF(68, 2);
        QTest::newRow("through the top right")
            << QList<QPointF>{{50, 10}, {100, 10}} << QPointF(2, 2);
        QTest::newRow("a point inside the top left too")
            << QList<QPointF>{{0, 10}, {100, 10}} << QPointF(68, 78);
        QTest::newRow("segments crossing without an end inside")
            << QList<QPointF>{{30, 0}, {0, 30}, {60, 0}, {100, 40}} << QPointF(68, 78);
        QTest::newRow("the corners taken, the top free between them")
            << QList<QPointF>{{0, 0}, {20, 30}, {20, 90}, {80, 90}, {80, 30}, {100, 0}}
            << QPointF(51.5, 2);
        QTest::newRow("every place")
            << QList<QPointF>{{0, 10}, {100, 10}, {100, 90}, {0, 90}} << QPointF(-1, -1);
    }
    void legendTakesTheFirstFreeCorner() {
        QFETCH(QList<QPointF>, line);
        QFETCH(QPointF, corner);
        const auto found =
            FreeLegendPlace(QRectF(0, 0, 100, 100), QSizeF(30, 20), 2, {QPolygonF(line)});
        QCOMPARE(found ? found->topLeft() : QPointF(-1, -1), corner);
    }

    // A note longer than the plot is wide is broken between words, never cut off at the edge.
    void longNotesAreReadWhole() {
        ImpedancePlot plot;
        plot.curves.push_back(Resonance(50));
        QString note = QStringLiteral("Внимание:");
        for (int i = 0; i < 40; ++i) {
            note += QStringLiteral(" слово");
        }
        plot.notes = {note};
        const QImage image = Render(plot, QSize(500, 400));
        // Nothing drawn in the last columns: the text ends before the edge.
        for (int y = image.height() / 2; y < image.height(); ++y) {
            for (int x = image.width() - 4; x < image.width(); ++x) {
                QVERIFY2(!Near(image.pixelColor(x, y), Qt::black, 300),
                         qPrintable(QStringLiteral("ink at %1, %2").arg(x).arg(y)));
            }
        }
    }

    // What cannot be drawn is skipped, and neither an empty plot nor a tiny area breaks it.
    void skipsWhatCannotBeDrawn() {
        ImpedancePlot plot;
        ImpedanceCurve curve = Resonance(50);
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        curve.points.insert(curve.points.begin() + 10, {nan, 5.0, 0.0});
        curve.points.insert(curve.points.begin() + 20, {-5.0, 5.0, 0.0});
        curve.points.insert(curve.points.begin() + 30, {100.0, inf, nan});
        plot.curves.push_back(curve);
        plot.frequencyMarkers.push_back({QStringLiteral("bad"), nan});
        plot.impedanceMarkers.push_back({QStringLiteral("bad"), inf});
        const QImage image = Render(plot);
        QVERIFY(ColumnsWith(image, CurveColor) > 300);

        const QImage empty = Render(ImpedancePlot{});
        QVERIFY(ColumnsWith(empty, Qt::black, 300) > 300); // the frame and its labels
        Render(plot, QSize(3, 2));
    }
};

QTEST_MAIN(TestImpedancePlot)
#include "tst_impedance_plot.moc"
