#pragma once

#include "measure/measurement.h"
#include "workflow/measurement_run.h"

#include <QStringList>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QDoubleSpinBox;
class QProgressBar;
class QPushButton;
class QTimer;
class QVBoxLayout;

namespace vufelor::measure::audio {
class LevelMeter;
}

namespace vufelor::measure_window {

class CurveView;

// The measurement window: the sound card, Rref, the coil's Re and the level with a live meter;
// the through calibration and the resistor check; "Измерить", the curve with the model fitted
// at the Re typed (none without one), and saving it as .zma, and the saved curve opened in the
// main program. While the driver is measured, the curve grows over the part of the band swept
// so far. The measurement itself is workflow::MeasurementRun's, as vufelor-cli measure's is;
// the through calibration is the session's, shared with it.
class MeasureWindow : public QWidget {
public:
    explicit MeasureWindow(QWidget* parent = nullptr);
    ~MeasureWindow() override;

    // Asks where to save the curve; an empty name cancels. Tests replace the file dialog.
    std::function<QString()> askSaveName;
    // Starts a program with its arguments, on its own; false when it cannot. Tests replace it.
    std::function<bool(const QString& program, const QStringList& arguments)> startProgram;
    // Where the session's calibration is kept.
    std::string calibrationPath;
    // The sound cards to offer (measure::audio::MeasuringDevices). Tests replace it, then press
    // «Обновить».
    std::function<std::vector<std::string>()> listDevices;

    bool busy() const { return worker_ != nullptr; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void addSettings(QVBoxLayout* layout);
    void addCalibration(QVBoxLayout* layout);
    void addRunAndCurve(QVBoxLayout* layout);
    void connectControls();
    void refreshDevices();
    void restartMeter();
    void showLevels();
    std::optional<measure::Request> requestFor(measure::Step step);
    void start(measure::Step step);
    void measureInWorker(const measure::Request& request, std::optional<double> re);
    void finished(std::optional<workflow::RunResult> result, std::optional<double> re,
                  const QString& problem);
    void showCheck(const measure::ResistorCheck& check);
    void showPreview(const workflow::Preview& preview);
    void save();
    void openInMainWindow();
    void setBusy(bool busy);
    std::optional<double> numberIn(QLineEdit* edit) const;

    QComboBox* device_;
    QLineEdit* rref_;
    QLineEdit* re_;
    QDoubleSpinBox* level_;
    QProgressBar* meterLeft_;
    QProgressBar* meterRight_;
    QPushButton* through_;
    QLineEdit* resistor_;
    QPushButton* resistorCheck_;
    QLabel* calibrationState_;
    QPushButton* measure_;
    QPushButton* stop_;
    QProgressBar* progress_;
    CurveView* view_;
    QLabel* status_;
    QPushButton* save_;
    QPushButton* openInMain_;
    QTimer* meterTimer_;

    std::unique_ptr<measure::audio::LevelMeter> meter_;
    workflow::MeasurementRun run_;
    measure::Request lastRequest_;
    std::string shownZma_; // the curve shown, as its .zma file
    QString savedPath_;    // the curve last saved, absolute; empty before
    std::unique_ptr<std::thread> worker_;
    std::atomic<bool> cancel_{false};
    bool haveDevice_ = false; // a sound card to measure with is offered
};

} // namespace vufelor::measure_window
