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
    // The readings the shown results came from, through the steps once more, as the command
    // line does with a file: the window and the report can never disagree.
    const analysis::DriverReport driver = analysis::AnalyseDriver(
        analysis::WindowModelName(fields), analysis::WindowReadings(record, fields),
        analysis::DefaultResolutions(), fields.separator());
    pdf::SaveReportPdf(path, {driver}, QDate::currentDate());
}

} // namespace vufelor
