#include "ui/driver_export.h"

#include "calc/failure.h"
#include "exchange/export_refused.h"
#include "exchange/exported_driver.h"
#include "exchange/qspeakers_project.h"
#include "exchange/step_fields.h"
#include "exchange/step_readiness.h"
#include "exchange/winisd_driver.h"
#include "files/file_io.h"

namespace vufelor {
namespace {

void RequireBothSteps(const FieldAccess& fields) {
    switch (FirstStepToRun(fields)) {
    case StepToRun::Electrical:
        throw Failure("Сначала рассчитайте Sd и L: введите Re, Rmax, диаметр и Z на 1 кГц и "
                      "нажмите верхнюю кнопку «Ok»");
    case StepToRun::Mechanical:
        throw Failure("Сначала рассчитайте параметры динамика: введите Fs, F1, F2, массу груза и "
                      "частоту с грузом и нажмите нижнюю кнопку «Ok»");
    case StepToRun::None:
        break;
    }
}

std::string Refusal(const ExportRefused& refused, SaveType type) {
    if (refused.reason() == ExportRefused::Reason::NotComputable)
        return "Из этих результатов не получается величина " + refused.subject() +
               ": проверьте измерения";
    if (type == SaveType::WinIsd)
        return "В файле WinISD название модели может содержать только латинские буквы, цифры и "
               "знаки ASCII";
    return "Название модели для QSpeakers не может содержать табуляцию и управляющие символы";
}

std::string Written(const ExportedDriver& driver, SaveType type) {
    return type == SaveType::WinIsd ? WinIsdDriver(driver) : QSpeakersProject(driver);
}

} // namespace

void ExportDriver(const SpeakerRecord& record, const FieldAccess& fields, const std::string& path,
                  SaveType type) {
    RequireBothSteps(fields);
    SpeakerRecord shown = record;
    shown.ModelName = fields.text(step_fields::ModelName);
    std::string bytes;
    try {
        bytes = Written(DriverFromRecord(shown), type);
    } catch (const ExportRefused& refused) {
        throw Failure(Refusal(refused, type));
    }
    WriteWholeFile(path, bytes);
}

} // namespace vufelor
