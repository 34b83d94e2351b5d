#include "measure_window/measure_messages.h"

namespace vufelor::measure_window {
namespace {

QString InputName(measure::Input input) {
    return input == measure::Input::Left ? QStringLiteral("на входе L (сторона генератора)")
                                         : QStringLiteral("на входе R (сторона динамика)");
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
        return "Нет сигнала " + InputName(error.input()) + ": проверьте кабель и выбор входа";
    case MeasureProblem::Latency:
        return "Развёртка не уместилась в запись (задержка " + detail +
               "): проверьте устройства входа и выхода";
    case MeasureProblem::NoCalibration:
        return QStringLiteral("Нет калибровки «проход»: соедините оба входа со стороной "
                              "генератора и выполните её");
    case MeasureProblem::CalibrationMismatch:
        return "Калибровка не подходит к этому измерению (" + detail + "): откалибруйте заново";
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
    return QStringLiteral("Измерение не удалось");
}

} // namespace vufelor::measure_window
