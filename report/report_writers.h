#pragma once

#include "analysis/driver_report.h"

#include <string>

namespace vufelor::report {

// One driver's report and the file it came from (the path as given, in the system's bytes).
struct FileReport {
    std::string file;
    analysis::DriverReport driver;
};

// A readable table per driver: readings, results and derived parameters with their units and
// ± standard uncertainties, then every check. Appended to `out`.
void AppendText(std::string& out, const FileReport& report);

// JSON, written in pieces so that many drivers stream out: the head (format, version, units,
// resolutions), each driver (a comma before all but the first), the tail. See JsonSchema.
void AppendJsonHead(std::string& out, const analysis::Resolutions& resolutions);
void AppendJsonDriver(std::string& out, const FileReport& report, bool first);
void AppendJsonTail(std::string& out);

// CSV for a spreadsheet: one header line, then one line per driver. Lines end in CR LF.
void AppendCsvHeader(std::string& out);
void AppendCsvRow(std::string& out, const FileReport& report);

// One driver's whole document, as an export to a file of its own writes it.
std::string JsonDocument(const FileReport& report, const analysis::Resolutions& resolutions);
std::string CsvDocument(const FileReport& report);

// The version of the JSON document's layout; it changes whenever a key changes meaning or goes.
inline constexpr int JsonVersion = 1;

} // namespace vufelor::report
