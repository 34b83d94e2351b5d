#pragma once

#include "analysis/driver_report.h"

#include <string>
#include <vector>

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

// How a CSV separates its fields and writes its numbers. RFC 4180 puts a comma between fields and
// a point in numbers. A spreadsheet whose locale writes a decimal comma reads a semicolon between
// fields and a comma in numbers, and takes the text for UTF-8 only after a byte-order mark.
enum class CsvStyle { Rfc4180, DecimalComma };

// CSV for a spreadsheet: one header line (after the byte-order mark where the style has one),
// then one line per driver. Lines end in CR LF; each number is the shortest text that reads back
// as the same double.
void AppendCsvHeader(std::string& out, CsvStyle style = CsvStyle::Rfc4180);
void AppendCsvRow(std::string& out, const FileReport& report, CsvStyle style = CsvStyle::Rfc4180);

// Whole documents, as an export to a file of its own writes them: JSON of one driver, and one
// CSV table of any number of drivers.
std::string JsonDocument(const FileReport& report, const analysis::Resolutions& resolutions);
std::string CsvDocument(const std::vector<FileReport>& reports, CsvStyle style);

// The version of the JSON document's layout; it changes whenever a key changes meaning or goes.
inline constexpr int JsonVersion = 1;

} // namespace vufelor::report
