/*
 * Assembles whole JSON and CSV documents in memory from the piecewise writers, calling them in the
 * order the layout needs.
 */
#include "report/report_writers.h"

namespace vufelor::report {

std::string JsonDocument(const FileReport& report, const analysis::Resolutions& resolutions) {
    std::string out;
    AppendJsonHead(out, resolutions);
    // The only driver is also the first, so no comma precedes it.
    AppendJsonDriver(out, report, true);
    AppendJsonTail(out);
    return out;
}

std::string CsvDocument(const std::vector<FileReport>& reports, CsvStyle style) {
    std::string out;
    AppendCsvHeader(out, style);
    for (const FileReport& report : reports) {
        AppendCsvRow(out, report, style);
    }
    return out;
}

} // namespace vufelor::report
