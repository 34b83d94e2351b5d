#pragma once

#include "analysis/driver_report.h"
#include "plot/impedance_plot.h"
#include "sweep/curve.h"

#include <QByteArray>
#include <QDate>

#include <optional>
#include <string>
#include <vector>

class QPainter;

namespace vufelor::pdf {

// One page: a driver's report and, where its readings came from one, the measured curve.
struct ReportPage {
    analysis::DriverReport driver;
    std::optional<sweep::Curve> measured;
};

// The page's graph: the measured curve where there is one, and the model of the readings (Re,
// Fs, Qms, Qes and L where it is known), with Fs, F1, F2 and R12 marked. No curve at all where
// there is neither.
plot::ImpedancePlot ReportPlot(const analysis::DriverReport& driver,
                               const sweep::Curve* measured = nullptr);

// The report of one driver on an A4 page, in Russian: model and date, the readings, results and
// derived parameters with units and ±, every check, and the model's impedance over frequency.
// The painter draws on the whole paper, at `dotsPerInch` device pixels per inch.
void DrawReportPage(QPainter& painter, double dotsPerInch, const ReportPage& page,
                    const QDate& date);

// A PDF document with one such page per driver, made with Qt's own PDF writer.
QByteArray ReportPdf(const std::vector<ReportPage>& pages, const QDate& date);
QByteArray ReportPdf(const std::vector<analysis::DriverReport>& drivers, const QDate& date);

// Writes that document to the path (the system's bytes) as every save does: the old file is
// replaced whole or not at all. Throws Failure with the error box's text.
void SaveReportPdf(const std::string& path, const std::vector<ReportPage>& pages,
                   const QDate& date);
void SaveReportPdf(const std::string& path, const std::vector<analysis::DriverReport>& drivers,
                   const QDate& date);

} // namespace vufelor::pdf
