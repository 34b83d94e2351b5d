#include "ui/window_report.h"

#include "analysis/driver_report.h"
#include "analysis/window_steps.h"
#include "pdf/report_page.h"

#include <QDate>

namespace vufelor::ui {

void SaveWindowReport(const calc::SpeakerRecord& record, const calc::FieldAccess& fields,
                      const analysis::StepFrequencies& frequencies, const std::string& path) {
    analysis::RequireBothSteps(
        fields, {"Отчёт не сохранён: сначала рассчитайте Sd и L верхней кнопкой «Ok»",
                 "Отчёт не сохранён: сначала рассчитайте Qms, Qes, Qts, Cms, Vas, Mms и Mmd "
                 "нижней кнопкой «Ok»"});
    pdf::SaveReportPdf(path, {WindowDriverReport(record, fields, frequencies)},
                       QDate::currentDate());
}

analysis::DriverReport WindowDriverReport(const calc::SpeakerRecord& record,
                                          const calc::FieldAccess& fields,
                                          const analysis::StepFrequencies& frequencies) {
    return analysis::AnalyseDriver(analysis::WindowModelName(fields),
                                   analysis::WindowReadings(record, frequencies),
                                   analysis::DefaultResolutions(), fields.separator());
}

} // namespace vufelor::ui
