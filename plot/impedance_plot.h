#pragma once

#include <QColor>
#include <QString>

#include <optional>
#include <vector>

class QPainter;
class QRectF;

namespace vufelor::plot {

// One point of an impedance curve. The phase is absent where the curve has none.
struct ImpedancePoint {
    double frequency = 0.0;      // Hz
    double magnitude = 0.0;      // ohm
    std::optional<double> phase; // degrees
};

// A measured curve or a model's, drawn as one line (and a second, thinner one for its phase).
struct ImpedanceCurve {
    QString label;
    std::vector<ImpedancePoint> points; // increasing frequency
    QColor color = Qt::black;
    bool dashed = false;
};

// A vertical line at a frequency (Fs, F1, F2) or a horizontal one at an impedance (R12).
struct FrequencyMarker {
    QString label;
    double frequency = 0.0; // Hz
};
struct ImpedanceMarker {
    QString label;
    double magnitude = 0.0; // ohm
};

// |Z| over a logarithmic frequency axis, with the phase on a right-hand axis when any curve has
// one. Labels are drawn as given (the caller chooses the language).
struct ImpedancePlot {
    QString title;
    QString frequencyAxis = QStringLiteral("f, Hz");
    QString magnitudeAxis = QStringLiteral("|Z|, Ohm");
    QString phaseAxis = QStringLiteral("phase, deg");
    std::vector<ImpedanceCurve> curves;
    std::vector<FrequencyMarker> frequencyMarkers;
    std::vector<ImpedanceMarker> impedanceMarkers;
    // Lines of text under the plot, such as the fitted parameters.
    std::vector<QString> notes;
    // The legend's name for a curve's phase line: "<label>, <phaseLabel>".
    QString phaseLabel = QStringLiteral("phase");
};

// The axes' and the phase line's names in Russian, as the windows and the PDF report label them.
void LabelInRussian(ImpedancePlot& plot);

// Draws the plot into the area, in the painter's current units. Points that are not finite or
// not positive in frequency are skipped; an empty plot draws its axes only. The legend never
// covers what is drawn: it stands in a corner of the frame that no curve, phase or marker runs
// through, or, where there is none, in a band between the title and the frame.
void DrawImpedancePlot(QPainter& painter, const QRectF& area, const ImpedancePlot& plot);

} // namespace vufelor::plot
