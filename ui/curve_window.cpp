#include "ui/curve_window.h"

#include "plot/curve_lines.h"
#include "plot/impedance_plot.h"
#include "sweep/driver_model.h"
#include "ui/curve_open.h"

#include <QLocale>
#include <QPainter>
#include <QWidget>

#include <cmath>
#include <complex>
#include <numbers>

namespace vufelor::ui {
namespace {

constexpr int ModelSteps = 500; // points of a model line across the window's plot

QString Value(double value, int digits = 4) {
    return QLocale(QLocale::Russian).toString(value, 'g', digits);
}

std::vector<QString> Notes(const CurveView& view) {
    std::vector<QString> notes;
    if (view.fit) {
        const sweep::ModelFit& fit = *view.fit;
        const sweep::DriverModel& m = fit.model;
        notes.push_back(QStringLiteral("Модель: полуиндуктивность катушки, Re = %1 Ом задано")
                            .arg(Value(m.Re)));
        notes.push_back(QStringLiteral("Подгонка %1: остаток %2 % при шуме кривой %3 %")
                            .arg(QString::fromStdString(sweep::RussianRatingWord(fit.rating)),
                                 Value(100 * fit.relativeRms, 3), Value(100 * fit.noise, 3)));
        notes.push_back(QStringLiteral("Модель: Fs %1 Гц, Qms %2, Qes %3")
                            .arg(Value(m.Fs), Value(m.Qms), Value(sweep::ElectricalQ(m))));
        notes.push_back(
            QStringLiteral("Le %1 мГн, индуктивность на 1 кГц %2 мГн")
                .arg(Value(1000 * m.Le, 3), Value(sweep::InductanceAt1kHzMillihenry(m), 3)));
        if (fit.mms)
            notes.push_back(QStringLiteral("Mms %1 г").arg(Value(*fit.mms)));
    }
    if (view.readings)
        notes.push_back(
            QStringLiteral("Отсчёты по кривой: Fs %1 Гц, F1 %2 Гц, F2 %3 Гц")
                .arg(Value(view.readings->Fs), Value(view.readings->F1), Value(view.readings->F2)));
    notes.push_back(QString::fromStdString(view.note));
    return notes;
}

plot::ImpedancePlot Plot(const CurveView& view) {
    plot::ImpedancePlot plot;
    plot.title = QStringLiteral("Импедансная кривая");
    plot::LabelInRussian(plot);
    if (view.free) {
        plot.curves.push_back(
            plot::MeasuredLine(QStringLiteral("измерено"), *view.free, QColor(20, 60, 160)));
        if (view.fit)
            plot.curves.push_back(plot::ModelLine(QStringLiteral("модель"), *view.free,
                                                  view.fit->model, 1.0, QColor(200, 40, 30),
                                                  ModelSteps));
    }
    for (std::size_t i = 0; i < view.weighted.size(); ++i) {
        const double mass = view.masses[i];
        const QString label = mass > 0 ? QStringLiteral("с грузом %1 г").arg(Value(mass))
                                       : QStringLiteral("с грузом");
        plot.curves.push_back(plot::MeasuredLine(label, view.weighted[i], QColor(30, 140, 60)));
        // The fit holds the latest weighted curve.
        if (i + 1 == view.weighted.size() && view.fit && view.fit->mms && mass > 0)
            plot.curves.push_back(plot::ModelLine(
                QStringLiteral("модель с грузом"), view.weighted[i], view.fit->model,
                1 + mass / *view.fit->mms, QColor(150, 60, 160), ModelSteps));
    }
    if (view.readings) {
        plot.frequencyMarkers = {{QStringLiteral("F1"), view.readings->F1},
                                 {QStringLiteral("Fs"), view.readings->Fs},
                                 {QStringLiteral("F2"), view.readings->F2}};
        plot.impedanceMarkers = {{QStringLiteral("R12"), view.readings->R12}};
    }
    plot.notes = Notes(view);
    return plot;
}

class CurveWindow : public QWidget {
public:
    explicit CurveWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
        setObjectName(QStringLiteral("curveWindow"));
        setWindowTitle(QStringLiteral("Вуфелор — импедансная кривая"));
        setAttribute(Qt::WA_DeleteOnClose, false);
        resize(960, 640);
    }

    CurveSession& session() { return session_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        plot::DrawImpedancePlot(painter, QRectF(rect()), Plot(session_.view()));
    }

private:
    CurveSession session_;
};

} // namespace

void OpenCurveAndShow(QWidget* owner, calc::FieldAccess& fields, const std::string& path,
                      bool withWeight) {
    auto* window =
        owner->findChild<CurveWindow*>(QStringLiteral("curveWindow"), Qt::FindDirectChildrenOnly);
    if (window == nullptr)
        window = new CurveWindow(owner);
    window->session().Open(fields, path, withWeight);
    window->update();
    window->show();
    window->raise();
}

} // namespace vufelor::ui
