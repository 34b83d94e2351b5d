#include "ui/driver_export.h"

#include "calc/failure.h"
#include "calc/field_names.h"
#include "exchange/export_refused.h"
#include "exchange/transliteration.h"
#include "files/file_io.h"
#include "report/report_writers.h"
#include "ui/window_report.h"

namespace vufelor::ui {
namespace {

constexpr analysis::RunStepsFirst RunStepsFirst = {
    "Сначала рассчитайте Sd и L: введите Re, Rmax, диаметр и Z на 1 кГц и нажмите верхнюю "
    "кнопку «Ok»",
    "Сначала рассчитайте параметры динамика: введите Fs, F1, F2, массу груза и частоту с грузом "
    "и нажмите нижнюю кнопку «Ok»"};

std::string Refusal(const exchange::ExportRefused& refused, const exchange::ExportFormat& format) {
    if (refused.reason() == exchange::ExportRefused::Reason::NotComputable) {
        return "Из этих результатов не получается величина " + refused.subject() +
               ": проверьте измерения";
    }
    return std::string(format.nameLimitsRu);
}

} // namespace

std::string ExportDriver(const calc::SpeakerRecord& record, const calc::FieldAccess& fields,
                         const analysis::StepFrequencies& frequencies, const std::string& path,
                         const exchange::ExportFormat& format) {
    analysis::RequireBothSteps(fields, RunStepsFirst);
    calc::SpeakerRecord shown = record;
    shown.ModelName = fields.text(calc::field::ModelName);
    const analysis::DriverReport report = WindowDriverReport(record, fields, frequencies);
    // A spreadsheet set to a decimal comma reads the CSV of its own locale.
    const exchange::ExportSource source{shown, report, path,
                                        fields.separator() == U',' ? report::CsvStyle::DecimalComma
                                                                   : report::CsvStyle::Rfc4180};
    std::string bytes;
    try {
        bytes = format.write(source, format.air);
    } catch (const exchange::ExportRefused& refused) {
        throw calc::Failure(Refusal(refused, format));
    }
    files::WriteWholeFile(path, bytes);
    const std::string written = format.writtenName(shown.ModelName);
    if (written == shown.ModelName) {
        return {};
    }
    return "Название модели записано латиницей (ГОСТ 7.79-2000, система Б): " + written;
}

} // namespace vufelor::ui
