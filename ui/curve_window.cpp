/*
 * Shows the driver's curves in a separate window that is kept from one opening to the next.
 * OpenCurveAndShow finds or creates the CurveWindow under its owner, lets that window's
 * CurveSession open the file and fill the fields, then asks for a repaint. Painting stores no
 * plot: Plot rebuilds lines, markers and notes from the session each time, so the session is the
 * only state behind the picture.
 */
#include "ui/curve_window.h"

#include "plot/curve_lines.h"
#include "plot/impedance_plot.h"
#include "sweep/driver_model.h"
#include "ui/curve_messages.h"
#include "ui/curve_open.h"
#include "ui/error_box.h"
#include "ui/window_placement.h"

#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <cmath>
#include <complex>
#include <numbers>

namespace vufelor::ui {
namespace {

constexpr int ModelSteps = 500; // points of a model line across the window's plot

QString Value(double value, int digits = 4) {
    return QString::fromStdString(CurveNumber(value, digits));
}

// The fit's figures come first, then the readings taken from the free-air curve, then the
// session's notes on the fields. A part without data is left out.
std::vector<QString> Notes(const CurveSession& session) {
    const workflow::DriverCurves& curves = session.curves().curves();
    const std::optional<sweep::ModelFit>& fitted = session.curves().outcome().fit;
    std::vector<QString> notes;
    if (fitted) {
        const sweep::ModelFit& fit = *fitted;
        const sweep::DriverModel& m = fit.model;
        notes.push_back(
            QStringLiteral("Модель катушки: %1; Re = %2 Ом задано")
                .arg(QString::fromStdString(sweep::RussianFitModelName(fit.choice)), Value(m.Re)));
        // relativeRms and noise are fractions shown as percentages: 0.0123 becomes «1,23». One arg
        // call with several texts fills the places together, so a % inside an inserted text is not
        // filled again.
        notes.push_back(
            QStringLiteral("Подгонка %1: остаток %2 % при шуме кривой %3 % в полосе до %4 Гц")
                .arg(QString::fromStdString(sweep::RussianRatingWord(fit.rating)),
                     Value(100 * fit.relativeRms, 3), Value(100 * fit.noise, 3),
                     Value(fit.bandTop, 4)));
        notes.push_back(QStringLiteral("Модель: Fs %1 Гц, Qms %2, Qes %3")
                            .arg(Value(m.Fs), Value(m.Qms), Value(sweep::ElectricalQ(m))));
        // Le is scaled by 1000 to millihenry, so 0.0005 shows as «0,5»; InductanceAt1kHzMillihenry
        // is in that unit already.
        notes.push_back(
            QStringLiteral("Le %1 мГн, индуктивность на 1 кГц %2 мГн")
                .arg(Value(1000 * m.Le, 3), Value(sweep::InductanceAt1kHzMillihenry(m), 3)));
        if (fit.mms) {
            notes.push_back(QStringLiteral("Mms %1 г").arg(Value(*fit.mms)));
        }
    }
    if (curves.free) {
        const sweep::CurveReadings& r = curves.readings;
        notes.push_back(QStringLiteral("Отсчёты по кривой: Fs %1 Гц, F1 %2 Гц, F2 %3 Гц")
                            .arg(Value(r.Fs), Value(r.F1), Value(r.F2)));
    }
    for (const std::string& note : session.notes()) {
        notes.push_back(QString::fromStdString(note));
    }
    return notes;
}

// The fit holds every weighted curve whose weight is known: each gets its model line.
void AddWeightedLines(plot::ImpedancePlot& plot, const workflow::DriverCurves& curves,
                      const std::optional<sweep::ModelFit>& fit) {
    const std::size_t fitted = workflow::FittedWeights(curves).size();
    for (const workflow::LoadedCurve& loaded : curves.weighted) {
        const QString mass = Value(loaded.mass);
        // A mass of 0 stands for a weight that was not typed, so the label leaves the number out.
        const QString label = loaded.mass > 0 ? QStringLiteral("с грузом %1 г").arg(mass)
                                              : QStringLiteral("с грузом");
        plot.curves.push_back(plot::MeasuredLine(label, loaded.curve, QColor(30, 140, 60)));
        if (fit && fit->mms && loaded.mass > 0) {
            // With one fitted weight a single model line needs no number; with more, the mass
            // tells them apart.
            const QString model = fitted > 1 ? QStringLiteral("модель с грузом %1 г").arg(mass)
                                             : QStringLiteral("модель с грузом");
            // The factor is the moving mass with the weight over that without it: for an Mms of 20
            // g and a weight of 10 g, 1 + 10 / 20 = 1.5. The free-air line passes 1.0.
            plot.curves.push_back(plot::ModelLine(model, loaded.curve, fit->model,
                                                  1 + loaded.mass / *fit->mms, QColor(150, 60, 160),
                                                  ModelSteps));
        }
    }
}

plot::ImpedancePlot Plot(const CurveSession& session) {
    const workflow::DriverCurves& curves = session.curves().curves();
    const std::optional<sweep::ModelFit>& fit = session.curves().outcome().fit;
    plot::ImpedancePlot plot;
    plot.title = QStringLiteral("Импедансная кривая");
    plot::LabelInRussian(plot);
    if (curves.free) {
        plot.curves.push_back(
            plot::MeasuredLine(QStringLiteral("измерено"), *curves.free, QColor(20, 60, 160)));
        if (fit) {
            plot.curves.push_back(plot::ModelLine(QStringLiteral("модель"), *curves.free,
                                                  fit->model, 1.0, QColor(200, 40, 30),
                                                  ModelSteps));
        }
    }
    AddWeightedLines(plot, curves, fit);
    // The markers come from readings that belong to the free-air curve, so a weighted curve alone
    // gets none.
    if (curves.free) {
        const sweep::CurveReadings& r = curves.readings;
        plot.frequencyMarkers = {{QStringLiteral("F1"), r.F1},
                                 {QStringLiteral("Fs"), r.Fs},
                                 {QStringLiteral("F2"), r.F2}};
        plot.impedanceMarkers = {{QStringLiteral("R12"), r.R12}};
    }
    plot.notes = Notes(session);
    return plot;
}

class CurveWindow : public QWidget {
public:
    // Qt::Window makes this child a top-level window, while the owner still deletes it.
    explicit CurveWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
        setObjectName(QStringLiteral("curveWindow"));
        setWindowTitle(ProgramTitle() + QStringLiteral(" — импедансная кривая"));
        // Closing only hides the window, so its session and the curves in it are there for the
        // next opening.
        setAttribute(Qt::WA_DeleteOnClose, false);
        resize(960, 640);
    }

    CurveSession& session() { return session_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        plot::DrawImpedancePlot(painter, QRectF(rect()), Plot(session_));
    }

private:
    CurveSession session_;
};

// The first time, beside the main window rather than over it: the fields the curve filled stay in
// sight. After that the window stays where the user puts it.
void PlaceBeside(QWidget& window, const QWidget& owner) {
    const QScreen* screen = owner.screen();
    if (screen == nullptr) {
        return;
    }
    // The window's frame is not known before it is shown; the owner's is as wide.
    const QMargins frame(owner.geometry().left() - owner.frameGeometry().left(),
                         owner.geometry().top() - owner.frameGeometry().top(),
                         owner.frameGeometry().right() - owner.geometry().right(),
                         owner.frameGeometry().bottom() - owner.geometry().bottom());
    // The place is worked out for the outer size: with frame margins of 8, 31, 8 and 8, a 960 by
    // 640 window counts as 976 by 679. resize() takes the size without the frame, hence shrunkBy,
    // while move() takes the frame's corner.
    const QRect placed = BesideOwner(owner.frameGeometry(), window.size().grownBy(frame),
                                     screen->availableGeometry(), frame.left() + 8);
    window.resize(placed.size().shrunkBy(frame));
    window.move(placed.topLeft());
}

} // namespace

void OpenCurveAndShow(QWidget* owner, calc::FieldAccess& fields, const std::string& path,
                      bool withWeight) {
    // The object name set in the constructor is what finds the window again, so the two spellings
    // must agree.
    auto* window =
        owner->findChild<CurveWindow*>(QStringLiteral("curveWindow"), Qt::FindDirectChildrenOnly);
    const bool first = window == nullptr;
    if (first) {
        window = new CurveWindow(owner);
    }
    // Opening comes before the repaint, show and raise: a Failure goes to the caller with none of
    // them done.
    window->session().Open(fields, path, withWeight);
    window->update();
    if (first) {
        PlaceBeside(*window, *owner);
    }
    window->show();
    window->raise();
}

} // namespace vufelor::ui
