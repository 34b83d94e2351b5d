/*
 * Turns a measurement error into one Russian sentence for the status line. The kind of problem
 * selects the sentence, and the error's input, level and detail fill its gaps. The detail is
 * inserted as it stands, so its meaning depends on the problem: a frequency, a delay, a device
 * name or a ready explanation.
 */
#include "measure_window/measure_messages.h"

#include "measure/measurement.h"
#include "measure/two_input.h"

#include <QLocale>

#include <cmath>

namespace vufelor::measure_window {
namespace {

// Everything but Left reads as the R input, so this is meant for problems that concern one of the
// two inputs.
QString InputName(measure::Input input) {
    return input == measure::Input::Left ? QStringLiteral("на входе L (сторона генератора)")
                                         : QStringLiteral("на входе R (сторона динамика)");
}

// An input's level as the refusals about it give it, to a tenth of a decibel.
QString Levels(const std::optional<measure::InputLevel>& level) {
    // Without a level the sentence simply closes up, with no empty brackets.
    if (!level) {
        return {};
    }
    const auto db = [](double value) {
        // Adding 0.0 turns a negative zero into a plain one: -0.04 rounds to -0.0 and would
        // otherwise be shown with a minus sign.
        return QLocale::system().toString(std::round(value * 10) / 10 + 0.0, 'f', 1);
    };
    return " (пик " + db(level->peakDbfs) + " дБFS, на " + db(level->signalToNoiseDb) +
           " дБ выше шума)";
}

} // namespace

QString RussianMessage(const measure::MeasureError& error) {
    using measure::MeasureProblem;
    const QString detail = QString::fromStdString(error.detail());
    switch (error.problem()) {
    case MeasureProblem::Clipping:
        return "Перегрузка " + InputName(error.input()) +
               ": уменьшите уровень или чувствительность входа";
    case MeasureProblem::NoSignal:
        return "Нет сигнала " + InputName(error.input()) + Levels(error.level()) +
               ": проверьте кабель и выбор входа";
    case MeasureProblem::LowLevel:
        return "Слишком низкий уровень " + InputName(error.input()) + Levels(error.level()) +
               ", нужно не меньше " + QString::number(measure::MinimumSignalToNoiseDb) +
               " дБ: увеличьте уровень или чувствительность входа";
    case MeasureProblem::Dropout:
        // The input selects between two readings of the detail: for L it is the frequency near
        // which the sweep broke off, otherwise it is put in brackets after the words about lost
        // samples.
        return (error.input() == measure::Input::Left
                    ? "Развёртка дошла до входа L не целиком (около " + detail + " Гц)"
                    : QStringLiteral("Звуковая карта потеряла отсчёты (") + detail + ")") +
               " во всех " + QString::number(measure::SweepsForDropouts) +
               " попытках: закройте другие программы и измерьте снова";
    case MeasureProblem::Latency:
        return "Развёртка не уместилась в запись (задержка " + detail +
               " мс): проверьте устройства входа и выхода";
    case MeasureProblem::NoCalibration:
        return QStringLiteral("Нет калибровки «проход»: соедините оба входа со стороной "
                              "генератора и выполните её");
    case MeasureProblem::CalibrationMismatch:
        return "Калибровка не подходит к этому измерению (" + detail + "): откалибруйте заново";
    case MeasureProblem::OtherDevice:
        // An empty detail means that the calibration names no device because it came from a
        // recording; otherwise the detail is the name of the device to choose.
        return detail.isEmpty()
                   ? QStringLiteral("Калибровка «проход» получена из записи, а не со звуковой "
                                    "картой: выполните её заново с этой картой")
                   : "Калибровка «проход» выполнена с устройством «" + detail +
                         "»: выберите его или выполните калибровку заново";
    case MeasureProblem::BadRecording:
        return "Запись непригодна: " + detail;
    case MeasureProblem::InputsSwapped:
        return "Вход R не меньше входа L на " + detail + " Гц: входы перепутаны или Rref замкнут";
    case MeasureProblem::Audio:
        return "Звуковая карта: " + detail;
    case MeasureProblem::DeviceLost:
        return QStringLiteral("Звуковая карта перестала отвечать посреди измерения");
    case MeasureProblem::Cancelled:
        return QStringLiteral("Измерение остановлено");
    }
    // The switch has no default, so a compiler that checks enum switches can point out a newly
    // added problem. A value without a case ends up here.
    return QStringLiteral("Измерение не удалось");
}

} // namespace vufelor::measure_window
