#include "ui/driver_export.h"

#include "analysis/program_steps.h"
#include "calc/failure.h"
#include "calc/field_names.h"
#include "exchange/export_refused.h"
#include "exchange/exported_driver.h"
#include "exchange/qspeakers_project.h"
#include "exchange/winisd_driver.h"
#include "files/file_io.h"
#include "report/report_writers.h"
#include "ui/window_report.h"

namespace vufelor {
namespace {

void RequireBothSteps(const FieldAccess& fields) {
    switch (analysis::StepStillToRun(fields)) {
    case analysis::MissingStep::Electrical:
        throw Failure("Сначала рассчитайте Sd и L: введите Re, Rmax, диаметр и Z на 1 кГц и "
                      "нажмите верхнюю кнопку «Ok»");
    case analysis::MissingStep::Mechanical:
        throw Failure("Сначала рассчитайте параметры динамика: введите Fs, F1, F2, массу груза и "
                      "частоту с грузом и нажмите нижнюю кнопку «Ok»");
    case analysis::MissingStep::None:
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

// JSON and CSV hold the same document as the command line's report of one file.
std::string ReportDocument(const SpeakerRecord& record, const FieldAccess& fields,
                           const std::string& path, SaveType type) {
    const report::FileReport file{path, WindowDriverReport(record, fields)};
    return type == SaveType::Json ? report::JsonDocument(file, analysis::DefaultResolutions())
                                  : report::CsvDocument(file);
}

} // namespace

void ExportDriver(const SpeakerRecord& record, const FieldAccess& fields, const std::string& path,
                  SaveType type) {
    RequireBothSteps(fields);
    if (type == SaveType::Json || type == SaveType::Csv) {
        WriteWholeFile(path, ReportDocument(record, fields, path, type));
        return;
    }
    SpeakerRecord shown = record;
    shown.ModelName = fields.text(field::ModelName);
    std::string bytes;
    try {
        bytes = Written(DriverFromRecord(shown), type);
    } catch (const ExportRefused& refused) {
        throw Failure(Refusal(refused, type));
    }
    WriteWholeFile(path, bytes);
}

} // namespace vufelor
