#include "measure_window/measure_window.h"

#include "calc/failure.h"
#include "files/file_io.h"
#include "files/qt_path.h"
#include "measure/audio/sound_card.h"
#include "measure/session_store.h"
#include "measure/swept_so_far.h"
#include "measure_window/curve_view.h"
#include "measure_window/measure_messages.h"
#include "sweep/curve_error.h"
#include "sweep/curve_writer.h"
#include "sweep/model_fit.h"
#include "sweep/readings.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>

namespace vufelor::measure_window {
namespace {

QPushButton* Button(const QString& text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

QProgressBar* Meter(const char* name, QWidget* parent) {
    auto* meter = new QProgressBar(parent);
    meter->setObjectName(name);
    meter->setRange(-60, 0);
    meter->setValue(-60);
    meter->setFormat(QStringLiteral("%v дБFS"));
    return meter;
}

QString Number(double value, int decimals) {
    return QLocale::system().toString(value, 'f', decimals);
}

// Re for the fit's start: the curve's lowest |Z| below its peak, where the motional branch
// adds least; the fit then finds Re itself.
std::optional<sweep::DriverModel> FitOf(const sweep::Curve& curve, QString& summary) {
    const auto peak = std::max_element(curve.points.begin(), curve.points.end(),
                                       [](auto& a, auto& b) { return a.magnitude < b.magnitude; });
    double re = peak->magnitude;
    for (auto p = peak; p != curve.points.end(); ++p)
        re = std::min(re, p->magnitude);
    // A resistor, or a driver not connected: a flat curve has no resonance to fit, however
    // the noise on it lies.
    if (peak->magnitude < 1.2 * re) {
        summary = QStringLiteral("резонанса нет: модель не построена");
        return std::nullopt;
    }
    try {
        const sweep::ModelFit fit = sweep::FitModel(curve, sweep::FindReadings(curve, re), re);
        summary = "Fs " + Number(fit.model.Fs, 2) + " Гц, Qms " + Number(fit.model.Qms, 3) +
                  ", Qes " + Number(sweep::ElectricalQ(fit.model), 3) + ", Re " +
                  Number(fit.model.Re, 2) + " Ом";
        return fit.model;
    } catch (const sweep::CurveError&) {
        summary = QStringLiteral("резонанс не найден: модель не построена");
        return std::nullopt;
    }
}

// How often the curve so far is worked out while the driver is measured: often enough to watch
// it grow, seldom enough that its transforms are a small part of the time.
constexpr auto PreviewInterval = std::chrono::milliseconds(500);

// The main program: beside this one, as installed and as built, else on the PATH.
QString MainProgram() {
    const QString name = QStringLiteral("vufelor");
    const QString beside =
        QStandardPaths::findExecutable(name, {QCoreApplication::applicationDirPath()});
    return beside.isEmpty() ? QStandardPaths::findExecutable(name) : beside;
}

} // namespace

MeasureWindow::MeasureWindow(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Вуфелор — измерение импеданса"));
    calibrationPath = measure::SessionCalibrationPath();
    askSaveName = [this] {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить кривую"), QString(),
                                            QStringLiteral("Импедансная кривая (*.zma)"));
    };
    startProgram = [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    };

    auto* layout = new QVBoxLayout(this);
    auto* settings = new QGridLayout;
    layout->addLayout(settings);
    device_ = new QComboBox(this);
    device_->setObjectName("device");
    device_->setMinimumWidth(260);
    auto* refresh = Button(QStringLiteral("Обновить"), "refresh", this);
    settings->addWidget(new QLabel(QStringLiteral("Звуковая карта:"), this), 0, 0);
    settings->addWidget(device_, 0, 1, 1, 3);
    settings->addWidget(refresh, 0, 4);
    rref_ = new QLineEdit(QStringLiteral("47"), this);
    rref_->setObjectName("rref");
    settings->addWidget(new QLabel(QStringLiteral("Rref, Ом:"), this), 1, 0);
    settings->addWidget(rref_, 1, 1);
    level_ = new QDoubleSpinBox(this);
    level_->setObjectName("level");
    level_->setRange(-60, 0);
    level_->setDecimals(1);
    level_->setValue(-12);
    level_->setSuffix(QStringLiteral(" дБFS"));
    settings->addWidget(new QLabel(QStringLiteral("Уровень:"), this), 2, 0);
    settings->addWidget(level_, 2, 1);
    meterLeft_ = Meter("meterLeft", this);
    meterRight_ = Meter("meterRight", this);
    settings->addWidget(new QLabel(QStringLiteral("Вход L:"), this), 1, 2);
    settings->addWidget(meterLeft_, 1, 3, 1, 2);
    settings->addWidget(new QLabel(QStringLiteral("Вход R:"), this), 2, 2);
    settings->addWidget(meterRight_, 2, 3, 1, 2);

    auto* calibration = new QGroupBox(QStringLiteral("Калибровка"), this);
    auto* steps = new QGridLayout(calibration);
    through_ = Button(QStringLiteral("1. Проход"), "through", calibration);
    through_->setToolTip(QStringLiteral("Оба входа подключены к стороне генератора"));
    steps->addWidget(through_, 0, 0);
    steps->addWidget(new QLabel(QStringLiteral("оба входа на стороне генератора"), calibration), 0,
                     1, 1, 3);
    resistorCheck_ = Button(QStringLiteral("2. Проверка резистором"), "resistorCheck", calibration);
    resistor_ = new QLineEdit(calibration);
    resistor_->setObjectName("resistor");
    resistor_->setPlaceholderText(QStringLiteral("Ом"));
    steps->addWidget(resistorCheck_, 1, 0);
    steps->addWidget(new QLabel(QStringLiteral("резистор вместо динамика, Ом:"), calibration), 1,
                     1);
    steps->addWidget(resistor_, 1, 2);
    calibrationState_ = new QLabel(calibration);
    calibrationState_->setObjectName("calibrationState");
    calibrationState_->setWordWrap(true);
    steps->addWidget(calibrationState_, 2, 0, 1, 4);
    layout->addWidget(calibration);

    auto* run = new QHBoxLayout;
    measure_ = Button(QStringLiteral("Измерить"), "measure", this);
    stop_ = Button(QStringLiteral("Стоп"), "stop", this);
    progress_ = new QProgressBar(this);
    progress_->setObjectName("progress");
    progress_->setRange(0, 100);
    progress_->setValue(0);
    run->addWidget(measure_);
    run->addWidget(progress_, 1);
    run->addWidget(stop_);
    layout->addLayout(run);

    view_ = new CurveView(this);
    view_->setObjectName("curve");
    layout->addWidget(view_, 1);
    auto* bottom = new QHBoxLayout;
    status_ = new QLabel(this);
    status_->setObjectName("status");
    status_->setWordWrap(true);
    save_ = Button(QStringLiteral("Сохранить .zma…"), "save", this);
    bottom->addWidget(status_, 1);
    openInMain_ = Button(QStringLiteral("Открыть в главном окне"), "openInMain", this);
    openInMain_->setToolTip(
        QStringLiteral("Сохранённая кривая открывается в главной программе, как кривая без груза"));
    bottom->addWidget(save_);
    bottom->addWidget(openInMain_);
    layout->addLayout(bottom);

    meterTimer_ = new QTimer(this);
    meterTimer_->setInterval(100);
    connect(meterTimer_, &QTimer::timeout, this, &MeasureWindow::showLevels);
    connect(refresh, &QPushButton::clicked, this, &MeasureWindow::refreshDevices);
    connect(device_, &QComboBox::currentIndexChanged, this, &MeasureWindow::restartMeter);
    connect(through_, &QPushButton::clicked, this, [this] { start(measure::Step::Through); });
    connect(resistorCheck_, &QPushButton::clicked, this,
            [this] { start(measure::Step::Resistor); });
    connect(measure_, &QPushButton::clicked, this, [this] { start(measure::Step::Driver); });
    connect(stop_, &QPushButton::clicked, this, [this] { cancel_ = true; });
    connect(save_, &QPushButton::clicked, this, &MeasureWindow::save);
    connect(openInMain_, &QPushButton::clicked, this, &MeasureWindow::openInMainWindow);

    try {
        through_calibration_ = measure::LoadThrough(calibrationPath);
    } catch (const std::exception&) {
        // A damaged file is as good as none: the user calibrates again.
    }
    calibrationState_->setText(through_calibration_
                                   ? QStringLiteral("Проход: выполнен в этом сеансе (") +
                                         QString::fromStdString(through_calibration_->device) + ")"
                                   : QStringLiteral("Проход: не выполнен"));
    setBusy(false);
    refreshDevices();
}

MeasureWindow::~MeasureWindow() {
    cancel_ = true;
    if (worker_ && worker_->joinable())
        worker_->join();
}

void MeasureWindow::closeEvent(QCloseEvent* event) {
    cancel_ = true;
    if (worker_ && worker_->joinable())
        worker_->join();
    meter_.reset();
    event->accept();
}

void MeasureWindow::refreshDevices() {
    meter_.reset();
    const QString current = device_->currentText();
    const QSignalBlocker quiet(device_);
    device_->clear();
    try {
        for (const std::string& name : measure::audio::MeasuringDevices())
            device_->addItem(QString::fromStdString(name));
        status_->setText(device_->count() ? QString()
                                          : QStringLiteral("Нет звуковой карты с двумя входами"));
    } catch (const measure::MeasureError& error) {
        status_->setText(RussianMessage(error));
    }
    if (const int kept = device_->findText(current); kept >= 0)
        device_->setCurrentIndex(kept);
    restartMeter();
}

void MeasureWindow::restartMeter() {
    meter_.reset();
    meterTimer_->stop();
    if (device_->currentText().isEmpty() || busy())
        return;
    try {
        meter_ = std::make_unique<measure::audio::LevelMeter>(device_->currentText().toStdString(),
                                                              lastRequest_.stimulus.sampleRate);
        meterTimer_->start();
    } catch (const measure::MeasureError& error) {
        status_->setText(RussianMessage(error));
    }
}

void MeasureWindow::showLevels() {
    if (!meter_)
        return;
    const auto [left, right] = meter_->takePeaks();
    const auto db = [](double peak) {
        return int(std::clamp(peak > 0 ? 20 * std::log10(peak) : -60.0, -60.0, 0.0));
    };
    meterLeft_->setValue(db(left));
    meterRight_->setValue(db(right));
}

std::optional<double> MeasureWindow::numberIn(QLineEdit* edit) const {
    // Either decimal mark: the user's locale's, or a point.
    bool ok = false;
    const double value = edit->text().trimmed().replace(',', '.').toDouble(&ok);
    return ok && std::isfinite(value) && value > 0 ? std::optional(value) : std::nullopt;
}

void MeasureWindow::setBusy(bool busy) {
    for (QWidget* control : std::initializer_list<QWidget*>{device_, rref_, level_, through_,
                                                            resistor_, resistorCheck_, measure_})
        control->setEnabled(!busy);
    stop_->setEnabled(busy);
    save_->setEnabled(!busy && !view_->curve().points.empty());
    openInMain_->setEnabled(!busy && !savedPath_.isEmpty());
}

void MeasureWindow::start(measure::Step step) {
    measure::Request request;
    request.step = step;
    request.device = device_->currentText().toStdString();
    request.stimulus.levelDbfs = level_->value();
    if (step != measure::Step::Through) {
        const std::optional<double> rref = numberIn(rref_);
        if (!rref) {
            status_->setText(QStringLiteral("Rref должно быть числом больше нуля"));
            return;
        }
        request.rref = *rref;
        if (!through_calibration_) {
            status_->setText(
                RussianMessage(measure::MeasureError(measure::MeasureProblem::NoCalibration)));
            return;
        }
    }
    if (step == measure::Step::Resistor) {
        const std::optional<double> ohms = numberIn(resistor_);
        if (!ohms) {
            status_->setText(QStringLiteral("Укажите сопротивление резистора, Ом"));
            return;
        }
        request.resistorOhms = *ohms;
    }
    if (device_->currentText().isEmpty()) {
        status_->setText(QStringLiteral("Выберите звуковую карту"));
        return;
    }

    // The meter's stream would hold the device that the measurement needs.
    meter_.reset();
    meterTimer_->stop();
    lastRequest_ = request;
    cancel_ = false;
    progress_->setValue(0);
    status_->setText(QStringLiteral("Идёт измерение…"));
    if (step != measure::Step::Through) {
        view_->clear();
        savedPath_.clear();
    }
    setBusy(true);
    const std::optional<measure::Through> calibration = through_calibration_;
    worker_ = std::make_unique<std::thread>([this, request, calibration] {
        std::optional<measure::Outcome> outcome;
        QString problem;
        // The driver's curve so far, worked out here, off the window's thread, and drawn there.
        auto lastPreview = std::chrono::steady_clock::now();
        const auto preview = [&](const measure::Recording& recording, std::size_t frames) {
            const auto now = std::chrono::steady_clock::now();
            if (request.step != measure::Step::Driver || !calibration ||
                calibration->device != request.device || frames >= recording.left.size() ||
                now - lastPreview < PreviewInterval)
                return;
            lastPreview = now;
            const auto end = [frames](const std::vector<float>& input) {
                return input.begin() + std::ptrdiff_t(frames);
            };
            const measure::Recording soFar{recording.sampleRate,
                                           {recording.left.begin(), end(recording.left)},
                                           {recording.right.begin(), end(recording.right)}};
            try {
                const std::optional<sweep::Curve> curve =
                    measure::ImpedanceSweptSoFar(request, soFar, *calibration);
                if (!curve)
                    return;
                QString summary;
                const std::optional<sweep::DriverModel> fit = FitOf(*curve, summary);
                QMetaObject::invokeMethod(
                    this, [this, curve, fit, summary] { showPreview(*curve, fit, summary); },
                    Qt::QueuedConnection);
            } catch (const std::exception&) {
                // No preview from this much; the whole recording says what is wrong, if anything.
            }
        };
        try {
            const measure::Recording recording = measure::audio::PlayAndRecord(
                request.device, measure::MakeStimulus(request.stimulus),
                [this](double done) {
                    QMetaObject::invokeMethod(
                        progress_, [this, done] { progress_->setValue(int(100 * done)); },
                        Qt::QueuedConnection);
                    return !cancel_.load();
                },
                preview);
            outcome = measure::Evaluate(request, recording, calibration);
        } catch (const measure::MeasureError& error) {
            problem = RussianMessage(error);
        } catch (const std::exception& error) {
            problem = QString::fromStdString(error.what());
        }
        QMetaObject::invokeMethod(
            this, [this, outcome, problem] { finished(outcome, problem); }, Qt::QueuedConnection);
    });
}

void MeasureWindow::finished(std::optional<measure::Outcome> outcome, const QString& problem) {
    if (worker_ && worker_->joinable())
        worker_->join();
    worker_.reset();
    // The curve so far is no measurement: it is neither kept nor saved.
    if (!outcome && lastRequest_.step == measure::Step::Driver)
        view_->clear();
    setBusy(false);
    if (!outcome) {
        progress_->setValue(0);
        status_->setText(problem);
        restartMeter();
        return;
    }
    progress_->setValue(100);
    if (outcome->through) {
        through_calibration_ = outcome->through;
        try {
            measure::SaveThrough(calibrationPath, *outcome->through);
        } catch (const calc::Failure&) {
            // Kept in the window all the same; only vufelor-cli will not see it.
        }
        calibrationState_->setText(QStringLiteral("Проход: выполнен (") +
                                   QString::fromStdString(outcome->through->device) + ")");
        status_->setText(QStringLiteral("Калибровка «проход» выполнена"));
    } else if (outcome->check) {
        const measure::ResistorCheck& c = *outcome->check;
        view_->show(*outcome->curve, std::nullopt);
        calibrationState_->setText(
            calibrationState_->text().section('\n', 0, 0) + "\nПроверка резистором: |Z| " +
            Number(c.worstMagnitudePercent, 2) + " % (на " + Number(c.worstMagnitudeAt, 0) +
            " Гц), фаза " + Number(c.worstPhaseDegrees, 2) + "° (на " + Number(c.worstPhaseAt, 0) +
            " Гц)");
        status_->setText(QStringLiteral("Проверка резистором выполнена"));
    } else {
        QString summary;
        const std::optional<sweep::DriverModel> fit = FitOf(*outcome->curve, summary);
        view_->show(*outcome->curve, fit);
        status_->setText(QStringLiteral("Измерено: ") + summary + QStringLiteral("; пики L ") +
                         Number(outcome->analysis.peakDbfs[0], 1) + QStringLiteral(", R ") +
                         Number(outcome->analysis.peakDbfs[1], 1) + QStringLiteral(" дБFS"));
    }
    setBusy(false);
    restartMeter();
}

void MeasureWindow::showPreview(const sweep::Curve& curve,
                                const std::optional<sweep::DriverModel>& fit,
                                const QString& summary) {
    if (!busy() || curve.points.empty())
        return;
    view_->show(curve, fit);
    QString text = QStringLiteral("Идёт измерение… кривая до ") +
                   Number(curve.points.back().frequency, 0) + QStringLiteral(" Гц");
    if (fit)
        text += "; " + summary;
    status_->setText(text);
}

void MeasureWindow::save() {
    if (view_->curve().points.empty())
        return;
    QString path = askSaveName();
    if (path.isEmpty())
        return;
    if (!path.endsWith(QLatin1String(".zma"), Qt::CaseInsensitive))
        path += QLatin1String(".zma");
    try {
        const std::string comment = "measured by Vufelor with a sound card\nRref " +
                                    QString::number(lastRequest_.rref).toStdString() + " ohm";
        files::WriteWholeFile(files::PathFromQt(path), sweep::ZmaText(view_->curve(), comment));
        savedPath_ = QFileInfo(path).absoluteFilePath();
        setBusy(false);
        status_->setText(QStringLiteral("Сохранено: ") + path);
    } catch (const calc::Failure& error) {
        status_->setText(QStringLiteral("Не сохранено: ") + QString::fromStdString(error.what()));
    }
}

// The main program is started with the file as its one argument, and opens it as its open
// dialog opens a free-air curve: with the same questions and messages.
void MeasureWindow::openInMainWindow() {
    if (savedPath_.isEmpty())
        return;
    const QString program = MainProgram();
    if (program.isEmpty())
        status_->setText(QStringLiteral("Главная программа vufelor не найдена ни рядом с этой, "
                                        "ни в PATH"));
    else if (!startProgram(program, {savedPath_}))
        status_->setText(QStringLiteral("Не удалось запустить ") + program);
    else
        status_->setText(QStringLiteral("Открывается в главном окне: ") + savedPath_);
}

} // namespace vufelor::measure_window
