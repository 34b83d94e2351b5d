#pragma once

#include "analysis/driver_report.h"

#include <QByteArray>
#include <QDate>

#include <string>
#include <vector>

class QPainter;

namespace vufelor::pdf {

// The report of one driver on an A4 page, in Russian: model and date, the readings, results and
// derived parameters with units and ±, every check, and the model's impedance over frequency.
// The painter draws on the whole paper, at `dotsPerInch` device pixels per inch.
void DrawReportPage(QPainter& painter, double dotsPerInch, const analysis::DriverReport& driver,
                    const QDate& date);

// A PDF document with one such page per driver, made with Qt's own PDF writer.
QByteArray ReportPdf(const std::vector<analysis::DriverReport>& drivers, const QDate& date);

// Writes that document to the path (the system's bytes) as every save does: the old file is
// replaced whole or not at all. Throws Failure with the error box's text.
void SaveReportPdf(const std::string& path, const std::vector<analysis::DriverReport>& drivers,
                   const QDate& date);

} // namespace vufelor::pdf
