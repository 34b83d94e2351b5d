#include "plot/impedance_plot.h"
#include "sweep/driver_model.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <limits>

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
