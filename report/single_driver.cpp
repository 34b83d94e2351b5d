#include "report/report_writers.h"

namespace vufelor::report {

std::string JsonDocument(const FileReport& report, const analysis::Resolutions& resolutions) {
    std::string out;
    AppendJsonHead(out, resolutions);
    AppendJsonDriver(out, report, true);
    AppendJsonTail(out);
    return out;
}

std::string CsvDocument(const FileReport& report) {
    std::string out;
    AppendCsvHeader(out);
    AppendCsvRow(out, report);
    return out;
}

} // namespace vufelor::report
