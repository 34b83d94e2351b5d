#include "ui/window_report.h"

#include "analysis/driver_report.h"
#include "analysis/program_steps.h"
#include "calc/failure.h"
#include "calc/field_numbers.h"
#include "pdf/report_page.h"

#include <QDate>

namespace vufelor {

void SaveWindowReport(const SpeakerRecord& record, const FieldAccess& fields,
                      const std::string& path) {
    switch (analysis::StepStillToRun(fields)) {
    case analysis::MissingStep::Electrical:
        throw Failure("Отчёт не сохранён: сначала рассчитайте Sd и L верхней кнопкой «Ok»");
    case analysis::MissingStep::Mechanical:
        throw Failure("Отчёт не сохранён: сначала рассчитайте Qms, Qes, Qts, Cms, Vas, Mms и Mmd "
                      "нижней кнопкой «Ok»");
    case analysis::MissingStep::None:
        break;
    }
    pdf::SaveReportPdf(path, {WindowDriverReport(record, fields)}, QDate::currentDate());
}

analysis::DriverReport WindowDriverReport(const SpeakerRecord& record, const FieldAccess& fields) {
    return analysis::AnalyseDriver(analysis::WindowModelName(fields),
                                   analysis::WindowReadings(record, fields),
                                   analysis::DefaultResolutions(), fields.separator());
}

} // namespace vufelor
