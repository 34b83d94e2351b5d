/*
 * Builds the measuring window and runs its three steps: the through calibration, the resistor
 * check and the driver measurement. A button leads to start(), which checks the fields, frees the
 * sound card from the level meter and launches a worker thread. The worker touches no widget:
 * progress, previews and the final result are queued to the window's thread, where finished()
 * joins it, shows the outcome and restarts the meter. The curve in the view, the text to be saved
 * and the saved path together decide which buttons are enabled.
 */
#include "measure_window/measure_window.h"

#include "calc/failure.h"
#include "files/file_io.h"
#include "files/qt_path.h"
#include "measure/audio/sound_card.h"
#include "measure/session_store.h"
#include "measure_window/curve_view.h"
#include "measure_window/measure_messages.h"
#include "sweep/driver_model.h"
#include "workflow/measured_model.h"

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

// The bar works in whole decibels from -60 to 0 dBFS, and Qt replaces %v with the current value.
// It starts at the bottom, which reads as silence.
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

// The model over the curve, or why there is none.
QString ModelSummary(const workflow::MeasuredModel& measured) {
    switch (measured.state) {
    case workflow::ModelState::Fitted: {
        // The Fitted state is taken to mean that the model is present; it is dereferenced without
        // a check.
        const sweep::DriverModel& model = *measured.model;
        return "Fs " + Number(model.Fs, 2) + " Гц, Qms " + Number(model.Qms, 3) + ", Qes " +
               Number(sweep::ElectricalQ(model), 3);
    }
    case workflow::ModelState::NoResonance:
        return QStringLiteral("резонанса нет: модель не построена");
    case workflow::ModelState::NoRe:
        return QStringLiteral("модель не построена: введите Re, измеренное омметром");
    case workflow::ModelState::NotFound:
        break;
    }
    return QStringLiteral("резонанс не найден: модель не построена");
}

// How often the curve so far is worked out while the driver is measured: often enough to watch
// it grow, seldom enough that its transforms are a small part of the time.
constexpr auto PreviewInterval = std::chrono::milliseconds(500);

// The main program: beside this one, as installed and as built, else on the PATH.
QString MainProgram() {
    const QString name = QStringLiteral("vufelor");
    // Given a list of directories, findExecutable searches just those, so this looks beside the
    // running program and nowhere else. The call without a list searches the PATH.
    const QString beside =
        QStandardPaths::findExecutable(name, {QCoreApplication::applicationDirPath()});
    return beside.isEmpty() ? QStandardPaths::findExecutable(name) : beside;
}

} // namespace

// The order matters. The callbacks are set before refreshDevices() calls listDevices, the widgets
// exist before connectControls() uses them, and the calibration is loaded before the devices are
// listed so that the calibrated card can be selected.
MeasureWindow::MeasureWindow(QWidget* parent)
    : QWidget(parent), run_(measure::SessionCalibrationPath()) {
    setWindowTitle(QStringLiteral("Вуфелор — измерение импеданса"));
    calibrationPath = run_.calibrationPath();
    // The dialog, the program start and the device list are reached through replaceable members.
    // listDevices already runs inside this constructor, so a replacement set later takes effect
    // from the next refresh.
    askSaveName = [this] {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить кривую"), QString(),
                                            QStringLiteral("Импедансная кривая (*.zma)"));
    };
    startProgram = [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    };
    listDevices = [] { return measure::audio::MeasuringDevices(); };

    auto* layout = new QVBoxLayout(this);
    addSettings(layout);
    addCalibration(layout);
    addRunAndCurve(layout);
    connectControls();

    try {
        run_.loadCalibration();
    } catch (const std::exception&) {
        // A damaged file is as good as none: the user calibrates again.
    }
    const std::optional<measure::Through>& through = run_.calibration();
    calibrationState_->setText(through ? QStringLiteral("Проход: выполнен в этом сеансе (") +
                                             QString::fromStdString(through->device) + ")"
                                       : QStringLiteral("Проход: не выполнен"));
    setBusy(false);
    refreshDevices();
}

// The sound card, Rref, the coil's Re, the level and the inputs' meters.
void MeasureWindow::addSettings(QVBoxLayout* layout) {
    auto* settings = new QGridLayout;
    layout->addLayout(settings);
    device_ = new QComboBox(this);
    device_->setObjectName("device");
    device_->setMinimumWidth(260);
    auto* refresh = Button(QStringLiteral("Обновить"), "refresh", this);
    refresh->setToolTip(QStringLiteral("Найти звуковые карты заново"));
    connect(refresh, &QPushButton::clicked, this, &MeasureWindow::refreshDevices);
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
    // The fit holds Re, so only the ohmmeter's value gives a model worth showing.
    re_ = new QLineEdit(this);
    re_->setObjectName("re");
    re_->setPlaceholderText(QStringLiteral("омметром"));
    re_->setToolTip(QStringLiteral("Сопротивление катушки, измеренное омметром: по нему "
                                   "строится модель поверх кривой"));
    settings->addWidget(new QLabel(QStringLiteral("Re, Ом:"), this), 3, 0);
    settings->addWidget(re_, 3, 1);
    meterLeft_ = Meter("meterLeft", this);
    meterRight_ = Meter("meterRight", this);
    settings->addWidget(new QLabel(QStringLiteral("Вход L:"), this), 1, 2);
    settings->addWidget(meterLeft_, 1, 3, 1, 2);
    settings->addWidget(new QLabel(QStringLiteral("Вход R:"), this), 2, 2);
    settings->addWidget(meterRight_, 2, 3, 1, 2);
}

// The through calibration and the resistor check, with what the session has of them.
void MeasureWindow::addCalibration(QVBoxLayout* layout) {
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
}

// "Измерить" with its progress, the curve, the status line and saving.
void MeasureWindow::addRunAndCurve(QVBoxLayout* layout) {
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
}

void MeasureWindow::connectControls() {
    // The timer is only prepared here; restartMeter() starts it once a meter has been opened. At
    // 100 ms the bars move about ten times a second.
    meterTimer_ = new QTimer(this);
    meterTimer_->setInterval(100);
    connect(meterTimer_, &QTimer::timeout, this, &MeasureWindow::showLevels);
    connect(device_, &QComboBox::currentIndexChanged, this, &MeasureWindow::restartMeter);
    connect(through_, &QPushButton::clicked, this, [this] { start(measure::Step::Through); });
    connect(resistorCheck_, &QPushButton::clicked, this,
            [this] { start(measure::Step::Resistor); });
    connect(measure_, &QPushButton::clicked, this, [this] { start(measure::Step::Driver); });
    // Stopping just raises the flag. The worker's progress callback returns false the next time it
    // is called, and the window stays busy until finished() arrives.
    connect(stop_, &QPushButton::clicked, this, [this] { cancel_ = true; });
    connect(save_, &QPushButton::clicked, this, &MeasureWindow::save);
    connect(openInMain_, &QPushButton::clicked, this, &MeasureWindow::openInMainWindow);
}

// The worker uses this object's members, so it has to end before they go. Destroying a std::thread
// that is still joinable would also terminate the program.
MeasureWindow::~MeasureWindow() {
    cancel_ = true;
    if (worker_ && worker_->joinable()) {
        worker_->join();
    }
}

void MeasureWindow::closeEvent(QCloseEvent* event) {
    // Closing waits for the worker on the window's thread. After this join the thread is no longer
    // joinable, so the destructor does not join it twice.
    cancel_ = true;
    if (worker_ && worker_->joinable()) {
        worker_->join();
    }
    meter_.reset();
    event->accept();
}

void MeasureWindow::refreshDevices() {
    meter_.reset();
    // Read before the list is cleared, so that the same card can be found again by its name.
    const QString current = device_->currentText();
    // Clearing and refilling the box changes its index several times. With its signals blocked
    // these changes do not reopen the meter, which is restarted once at the end.
    const QSignalBlocker quiet(device_);
    device_->clear();
    QString problem;
    try {
        for (const std::string& name : listDevices()) {
            device_->addItem(QString::fromStdString(name));
        }
    } catch (const measure::MeasureError& error) {
        problem = RussianMessage(error) + ". ";
    }
    haveDevice_ = device_->count() > 0;
    // Without a card nothing here can run: said once, here, and its buttons are off.
    status_->setText(haveDevice_ ? QString()
                                 : problem + QStringLiteral("Не найдено звуковой карты с двумя "
                                                            "входами и двумя выходами: измерять "
                                                            "нечем. Подключите карту и нажмите "
                                                            "«Обновить»."));
    // The card chosen before, else the one the session was calibrated with, else the system's
    // default (listed first).
    const std::optional<measure::Through>& through = run_.calibration();
    // findText returns -1 for a name that is no longer listed. If neither card is found, the box
    // keeps its first entry, which Qt selects when an empty box gets its first item.
    if (const int kept = device_->findText(current); kept >= 0) {
        device_->setCurrentIndex(kept);
    } else if (const int calibrated =
                   through ? device_->findText(QString::fromStdString(through->device)) : -1;
               calibrated >= 0) {
        device_->setCurrentIndex(calibrated);
    }
    // The busy state is unchanged, but haveDevice_ may have changed, and the buttons have to
    // follow it.
    setBusy(busy());
    restartMeter();
}

// The old meter is released before another is opened, and with no device or during a measurement
// it stays closed with the timer stopped. An error in opening goes to the status line and leaves
// the window usable.
void MeasureWindow::restartMeter() {
    meter_.reset();
    meterTimer_->stop();
    if (device_->currentText().isEmpty() || busy()) {
        return;
    }
    try {
        // The meter runs at the sample rate of the last request started, or at the request's
        // default before the first one.
        meter_ = std::make_unique<measure::audio::LevelMeter>(device_->currentText().toStdString(),
                                                              lastRequest_.stimulus.sampleRate);
        meterTimer_->start();
    } catch (const measure::MeasureError& error) {
        status_->setText(RussianMessage(error));
    }
}

void MeasureWindow::showLevels() {
    if (!meter_) {
        return;
    }
    const auto [left, right] = meter_->takePeaks();
    const auto db = [](double peak) {
        // A linear peak of 0.5 is -6.02 dB, and the conversion to int cuts it to -6. A peak of 0
        // has no logarithm and is shown as the bar's lowest value.
        return int(std::clamp(peak > 0 ? 20 * std::log10(peak) : -60.0, -60.0, 0.0));
    };
    meterLeft_->setValue(db(left));
    meterRight_->setValue(db(right));
}

std::optional<double> MeasureWindow::numberIn(QLineEdit* edit) const {
    // Either decimal mark: the user's locale's, or a point.
    bool ok = false;
    const double value = edit->text().trimmed().replace(',', '.').toDouble(&ok);
    // Empty text, zero, negative numbers, infinities and NaN all come back as no value, so callers
    // need no range check of their own.
    return ok && std::isfinite(value) && value > 0 ? std::optional(value) : std::nullopt;
}

// Works out each control's state anew from haveDevice_, the curve in the view and savedPath_. Call
// it again after changing one of these, even if the busy state stays the same.
void MeasureWindow::setBusy(bool busy) {
    for (QWidget* control : std::initializer_list<QWidget*>{rref_, level_, re_, resistor_}) {
        control->setEnabled(!busy);
    }
    for (QWidget* control :
         std::initializer_list<QWidget*>{device_, through_, resistorCheck_, measure_}) {
        control->setEnabled(!busy && haveDevice_);
    }
    stop_->setEnabled(busy);
    save_->setEnabled(!busy && !view_->curve().points.empty());
    openInMain_->setEnabled(!busy && !savedPath_.isEmpty());
}

// The request from the window's fields, or nothing, with the first problem said.
std::optional<measure::Request> MeasureWindow::requestFor(measure::Step step) {
    measure::Request request;
    request.step = step;
    request.device = device_->currentText().toStdString();
    request.stimulus.levelDbfs = level_->value();
    // The through step is what creates the calibration, so it needs neither Rref nor an earlier
    // calibration. The other two steps are refused here, before a sweep is played, if the
    // calibration does not suit the request.
    if (step != measure::Step::Through) {
        const std::optional<double> rref = numberIn(rref_);
        if (!rref) {
            status_->setText(QStringLiteral("Rref должно быть числом больше нуля"));
            return std::nullopt;
        }
        request.rref = *rref;
        try {
            run_.checkCalibration(request);
        } catch (const measure::MeasureError& error) {
            status_->setText(RussianMessage(error));
            return std::nullopt;
        }
    }
    if (step == measure::Step::Resistor) {
        const std::optional<double> ohms = numberIn(resistor_);
        if (!ohms) {
            status_->setText(QStringLiteral("Укажите сопротивление резистора, Ом"));
            return std::nullopt;
        }
        request.resistorOhms = *ohms;
    }
    if (device_->currentText().isEmpty()) {
        status_->setText(QStringLiteral("Выберите звуковую карту"));
        return std::nullopt;
    }
    return request;
}

void MeasureWindow::start(measure::Step step) {
    // The fields are checked before anything is changed, so a refused start leaves the curve, the
    // saved path and the running meter as they were.
    const std::optional<measure::Request> request = requestFor(step);
    if (!request) {
        return;
    }
    // The meter's stream would hold the device that the measurement needs.
    meter_.reset();
    meterTimer_->stop();
    // Kept for later: finished() reads the step from it, and restartMeter() the sample rate.
    lastRequest_ = *request;
    // Cleared before the thread exists; a flag left from an earlier stop would cancel the new run
    // at its first progress report.
    cancel_ = false;
    progress_->setValue(0);
    status_->setText(QStringLiteral("Идёт измерение…"));
    // A through calibration yields no curve, so the one on screen remains and can still be saved.
    // The other steps drop the old curve with its text and path, so that none of them can be taken
    // for the new result.
    if (step != measure::Step::Through) {
        view_->clear();
        shownZma_.clear();
        savedPath_.clear();
    }
    setBusy(true);
    run_.setCalibrationPath(calibrationPath);
    // Read here because widgets belong to the window's thread. Without a valid Re the measurement
    // still runs.
    const std::optional<double> re = numberIn(re_);
    // The thread gets its own copies of the request and Re.
    worker_ = std::make_unique<std::thread>(
        [this, request = *request, re] { measureInWorker(request, re); });
}

// On the worker's thread: the sweep played and recorded, the driver's curve so far worked out
// here and drawn on the window's thread, and the whole recording evaluated.
void MeasureWindow::measureInWorker(const measure::Request& request, std::optional<double> re) {
    // Counting from the start of the run means that the first preview comes after half a second at
    // the earliest.
    auto lastPreview = std::chrono::steady_clock::now();
    const auto preview = [&](const measure::Recording& recording, std::size_t frames) {
        const auto now = std::chrono::steady_clock::now();
        if (now - lastPreview < PreviewInterval) {
            return;
        }
        lastPreview = now;
        // The curve is computed on this thread, which keeps the window responsive, and is then
        // moved into the queued call. When there is nothing to show yet, nothing is queued.
        if (std::optional<workflow::Preview> shown = run_.preview(request, recording, frames, re)) {
            QMetaObject::invokeMethod(
                this, [this, shown = std::move(*shown)] { showPreview(shown); },
                Qt::QueuedConnection);
        }
    };
    const auto progress = [this](double done) {
        // A share of 0.42 sets the bar to 42. The bar itself is the receiver, so Qt drops the call
        // if the bar has been destroyed by then.
        QMetaObject::invokeMethod(
            progress_, [this, done] { progress_->setValue(int(100 * done)); },
            Qt::QueuedConnection);
        // False asks for the recording to stop; the flag is raised by the stop button, by closing
        // and by the destructor.
        return !cancel_.load();
    };
    std::optional<workflow::RunResult> result;
    QString problem;
    try {
        result = run_.run(request, [&](const measure::Stimulus& stimulus) {
            return measure::audio::PlayAndRecord(request.device, stimulus, progress, preview);
        });
    } catch (const measure::MeasureError& error) {
        problem = RussianMessage(error);
    } catch (const std::exception& error) {
        problem = QString::fromStdString(error.what());
    }
    // Queued last, after the previews. Qt delivers events of equal priority in the order they were
    // posted, so an older preview cannot overwrite the final curve.
    QMetaObject::invokeMethod(
        this, [this, result, re, problem] { finished(result, re, problem); }, Qt::QueuedConnection);
}

void MeasureWindow::finished(std::optional<workflow::RunResult> result, std::optional<double> re,
                             const QString& problem) {
    // The worker queues this call as its last act, so the join is brief. It is skipped when
    // closing the window has already joined the thread.
    if (worker_ && worker_->joinable()) {
        worker_->join();
    }
    worker_.reset();
    // The curve so far is no measurement: it is neither kept nor saved.
    if (!result && lastRequest_.step == measure::Step::Driver) {
        view_->clear();
    }
    setBusy(false);
    progress_->setValue(result ? 100 : 0);
    if (!result) {
        // On failure the problem holds the message caught in the worker, and the bar has gone back
        // to 0.
        status_->setText(problem);
    } else if (const std::optional<measure::Through>& through = result->outcome.through) {
        calibrationState_->setText(QStringLiteral("Проход: выполнен (") +
                                   QString::fromStdString(through->device) + ")");
        status_->setText(QStringLiteral("Калибровка «проход» выполнена"));
    } else {
        const measure::Outcome& outcome = result->outcome;
        // The text comes from the same result as the curve shown below, so saving writes what is
        // on screen.
        shownZma_ = result->zmaText;
        if (outcome.check) {
            // A resistor has no resonance to fit, so the curve is shown without a model.
            view_->show(*outcome.curve, std::nullopt);
            showCheck(*outcome.check);
        } else {
            const workflow::MeasuredModel model =
                workflow::ModelOfMeasuredCurve(*outcome.curve, re);
            // The optional model is passed on as it is: when no fit was made, the view draws the
            // curve alone and the summary gives the reason.
            view_->show(*outcome.curve, model.model);
            status_->setText(QStringLiteral("Измерено: ") + ModelSummary(model) +
                             QStringLiteral("; пики L ") + Number(outcome.analysis.peakDbfs[0], 1) +
                             QStringLiteral(", R ") + Number(outcome.analysis.peakDbfs[1], 1) +
                             QStringLiteral(" дБFS"));
        }
    }
    // Repeated because the save button depends on the curve, which was put into the view after the
    // first call.
    setBusy(false);
    restartMeter();
}

void MeasureWindow::showCheck(const measure::ResistorCheck& c) {
    // Keeps just the first line, the one about the through calibration. A second check therefore
    // replaces the result of the first instead of adding a third line.
    calibrationState_->setText(calibrationState_->text().section('\n', 0, 0) +
                               "\nПроверка резистором: |Z| " + Number(c.worstMagnitudePercent, 2) +
                               " % (на " + Number(c.worstMagnitudeAt, 0) + " Гц), фаза " +
                               Number(c.worstPhaseDegrees, 2) + "° (на " +
                               Number(c.worstPhaseAt, 0) + " Гц)");
    status_->setText(QStringLiteral("Проверка резистором выполнена"));
}

void MeasureWindow::showPreview(const workflow::Preview& preview) {
    // A preview is of use only while a measurement runs, and an empty one has no last point for
    // the text below to read.
    if (!busy() || preview.curve.points.empty()) {
        return;
    }
    // The view alone is updated; shownZma_ stays empty, and the save button is off while the
    // window is busy.
    view_->show(preview.curve, preview.model.model);
    QString text = QStringLiteral("Идёт измерение… кривая до ") +
                   Number(preview.curve.points.back().frequency, 0) + QStringLiteral(" Гц");
    if (preview.model.model) {
        text += "; " + ModelSummary(preview.model);
    }
    status_->setText(text);
}

void MeasureWindow::save() {
    if (view_->curve().points.empty()) {
        return;
    }
    QString path = askSaveName();
    if (path.isEmpty()) {
        return;
    }
    // Case is ignored, so "a.ZMA" stays as it is, while "a" becomes "a.zma" and "a.txt" becomes
    // "a.txt.zma".
    if (!path.endsWith(QLatin1String(".zma"), Qt::CaseInsensitive)) {
        path += QLatin1String(".zma");
    }
    try {
        files::WriteWholeFile(files::PathFromQt(path), shownZma_);
        // Set after the write has succeeded, so a failure leaves the earlier path in place. It is
        // made absolute so that the main program finds the file whatever its working directory.
        savedPath_ = QFileInfo(path).absoluteFilePath();
        // Nothing was running; this call enables the button that opens the saved file in the main
        // program.
        setBusy(false);
        status_->setText(QStringLiteral("Сохранено: ") + path);
    } catch (const calc::Failure& error) {
        status_->setText(QStringLiteral("Не сохранено: ") + QString::fromStdString(error.what()));
    }
}

// The main program is started with the file as its one argument, and opens it as its open
// dialog opens a free-air curve: with the same questions and messages.
void MeasureWindow::openInMainWindow() {
    // The path is empty until a save succeeds, and again once a new resistor or driver step
    // starts.
    if (savedPath_.isEmpty()) {
        return;
    }
    const QString program = MainProgram();
    if (program.isEmpty()) {
        status_->setText(QStringLiteral("Главная программа vufelor не найдена ни рядом с этой, "
                                        "ни в PATH"));
    } else if (!startProgram(program, {savedPath_})) {
        status_->setText(QStringLiteral("Не удалось запустить ") + program);
    } else {
        status_->setText(QStringLiteral("Открывается в главном окне: ") + savedPath_);
    }
}

} // namespace vufelor::measure_window
