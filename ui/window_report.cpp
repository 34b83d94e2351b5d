/*
 * Writes the recorded results of the window's two steps as a PDF report dated today; the texts
 * here say why a record cannot be saved.
 */
#include "ui/window_report.h"

#include "pdf/report_page.h"

#include <QDate>

namespace vufelor::ui {
namespace {

constexpr workflow::NotWholeWords NotSaved = {
    "Отчёт не сохранён: сначала рассчитайте Sd и L верхней кнопкой «Ok»",
    "Отчёт не сохранён: сначала рассчитайте Qms, Qes, Qts, Cms, Vas, Mms и Mmd нижней кнопкой "
    "«Ok»",
    "Отчёт не сохранён: сначала пересчитайте Qms, Qes, Qts, Cms, Vas, Mms и Mmd нижней кнопкой "
    "«Ok»: они рассчитаны по прежним Re, Rmax и диаметру"};

} // namespace

void SaveWindowReport(const workflow::WindowDriver& driver, const calc::FieldAccess& fields,
                      const std::string& path) {
    // The record is fetched before SaveReportPdf is entered, so a Failure from recorded leaves
    // path untouched.
    pdf::SaveReportPdf(path, {driver.recorded(fields, NotSaved).report()}, QDate::currentDate());
}

} // namespace vufelor::ui
