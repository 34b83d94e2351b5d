#include "analysis/number_text.h"
#include "report/report_writers.h"

#include <cmath>

namespace vufelor::report {
namespace {

using analysis::Info;
using analysis::QuantityAt;
using analysis::QuantityCount;

// RFC 4180: a field with a comma, a quote or a line break is quoted, its quotes doubled.
void AppendField(std::string& out, std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

void AppendNumber(std::string& out, double value) {
    out += ',';
    if (std::isfinite(value))
        out += analysis::Exact(value);
}

std::string WithUnit(std::string_view name, std::string_view unit) {
    std::string text(name);
    if (!unit.empty()) {
        text += " (";
        text += unit;
        text += ')';
    }
    return text;
}

} // namespace

void AppendCsvHeader(std::string& out) {
    out += "file,model";
    for (std::size_t q = 0; q < QuantityCount; ++q) {
        const auto& info = Info(QuantityAt(q));
        out += ',';
        AppendField(out, WithUnit(info.symbol, info.unit));
        out += ',';
        AppendField(out, WithUnit("u(" + std::string(info.symbol) + ")", info.unit));
    }
    out += ",failed checks\r\n";
}

void AppendCsvRow(std::string& out, const FileReport& report) {
    AppendField(out, report.file);
    out += ',';
    AppendField(out, report.driver.model);
    for (std::size_t q = 0; q < QuantityCount; ++q) {
        AppendNumber(out, report.driver.values[q]);
        AppendNumber(out, report.driver.uncertainties[q]);
    }
    // A value that could not be computed leaves its cell empty; failed checks are named.
    std::string failed;
    for (const auto& check : report.driver.checks) {
        if (check.ran && !check.passed)
            failed += (failed.empty() ? "" : " ") + check.id;
    }
    out += ',';
    AppendField(out, failed);
    out += "\r\n";
}

} // namespace vufelor::report
