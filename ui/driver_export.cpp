/*
 * Turns the recorded driver into the bytes of the chosen format, then writes them to disk. The
 * stages run in a fixed order: fetch the record, build the whole content in memory, write it, then
 * compare the model names. A refusal thrown while building becomes a Failure with a Russian text.
 */
#include "ui/driver_export.h"

#include "calc/failure.h"
#include "exchange/export_refused.h"
#include "files/file_io.h"
#include "report/report_writers.h"

namespace vufelor::ui {
namespace {

constexpr workflow::NotWholeWords RunStepsFirst = {
    "Сначала рассчитайте Sd и L: введите Re, Rmax, диаметр и Z на 1 кГц и нажмите верхнюю "
    "кнопку «Ok»",
    "Сначала рассчитайте параметры динамика: введите Fs, F1, F2, массу груза и частоту с грузом "
    "и нажмите нижнюю кнопку «Ok»",
    "Сначала пересчитайте параметры динамика нижней кнопкой «Ok»: они рассчитаны по прежним Re, "
    "Rmax и диаметру"};

// NotComputable names the quantity at fault; every other reason is answered with the format's own
// text on name limits, so a newly added reason would get that text too.
std::string Refusal(const exchange::ExportRefused& refused, const exchange::ExportFormat& format) {
    if (refused.reason() == exchange::ExportRefused::Reason::NotComputable) {
        return "Из этих результатов не получается величина " + refused.subject() +
               ": проверьте измерения";
    }
    return std::string(format.nameLimitsRu);
}

} // namespace

std::string ExportDriver(const workflow::WindowDriver& driver, const calc::FieldAccess& fields,
                         const std::string& path, const exchange::ExportFormat& format) {
    const workflow::RecordedDriver recorded = driver.recorded(fields, RunStepsFirst);
    // A spreadsheet set to a decimal comma reads the CSV of its own locale.
    const report::CsvStyle csv =
        fields.separator() == U',' ? report::CsvStyle::DecimalComma : report::CsvStyle::Rfc4180;
    std::string bytes;
    try {
        bytes = recorded.exportFile(format, path, csv);
    } catch (const exchange::ExportRefused& refused) {
        throw calc::Failure(Refusal(refused, format));
    }
    // Reached only once all the bytes exist, so a refusal above ends the export before this write.
    files::WriteWholeFile(path, bytes);
    const std::string& model = recorded.record().ModelName;
    const std::string written = format.writtenName(model);
    if (written == model) {
        return {};
    }
    return "Название модели записано латиницей (ГОСТ 7.79-2000, система Б): " + written;
}

} // namespace vufelor::ui
