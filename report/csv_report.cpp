/*
 * Appends a CSV table to a string, a heading line first and then one line per report. The heading
 * and the rows walk the same quantities in the same order, each value followed by its uncertainty,
 * so a column changed in one must change in the other. Both calls need the same style, which sets
 * the separator and the decimal mark together.
 */
#include "calc/number_text.h"
#include "report/report_writers.h"

#include <algorithm>
#include <cmath>

namespace vufelor::report {
namespace {

using analysis::Info;
using analysis::QuantityAt;
using analysis::QuantityCount;

// With a decimal comma the fields need another separator, or 3,5 would split into two.
char FieldSeparator(CsvStyle style) {
    return style == CsvStyle::DecimalComma ? ';' : ',';
}

// A field with the separator, a quote or a line break is quoted, its quotes doubled.
void AppendField(std::string& out, std::string_view text, CsvStyle style) {
    // The closing zero ends the set, since find_first_of reads it as a C string. A field a"b comes
    // out as "a""b".
    const char special[] = {FieldSeparator(style), '"', '\r', '\n', '\0'};
    if (text.find_first_of(special) == std::string_view::npos) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        if (c == '"') {
            out += '"';
        }
        out += c;
    }
    out += '"';
}

void AppendNumber(std::string& out, double value, CsvStyle style) {
    // Written before the finiteness test, so a missing value still takes up its column and later
    // ones stay aligned.
    out += FieldSeparator(style);
    if (!std::isfinite(value)) {
        return;
    }
    std::string text = calc::ExactText(value);
    if (style == CsvStyle::DecimalComma) {
        std::replace(text.begin(), text.end(), '.', ',');
    }
    out += text;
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

void AppendCsvHeader(std::string& out, CsvStyle style) {
    const char separator = FieldSeparator(style);
    if (style == CsvStyle::DecimalComma) {
        // The UTF-8 byte order mark, by which spreadsheet programs recognise the encoding. It
        // works only at the very start of the output.
        out += "\xEF\xBB\xBF";
    }
    out += "file";
    out += separator;
    out += "model";
    for (std::size_t q = 0; q < QuantityCount; ++q) {
        const auto& info = Info(QuantityAt(q));
        out += separator;
        AppendField(out, WithUnit(info.symbol, info.unit), style);
        out += separator;
        AppendField(out, WithUnit("u(" + std::string(info.symbol) + ")", info.unit), style);
    }
    out += separator;
    out += "notes";
    out += separator;
    out += "failed checks\r\n";
}

void AppendCsvRow(std::string& out, const FileReport& report, CsvStyle style) {
    const char separator = FieldSeparator(style);
    AppendField(out, report.file, style);
    out += separator;
    AppendField(out, report.driver.model, style);
    for (std::size_t q = 0; q < QuantityCount; ++q) {
        AppendNumber(out, report.driver.values[q], style);
        AppendNumber(out, report.driver.uncertainties[q], style);
    }
    // A value that could not be computed leaves its cell empty; failed checks are named.
    std::string failed;
    for (const auto& check : report.driver.checks) {
        // A check that did not run is not listed as failed. Several ids share one cell, separated
        // by spaces.
        if (check.ran && !check.passed) {
            failed += (failed.empty() ? "" : " ") + check.id;
        }
    }
    out += separator;
    AppendField(out, report.driver.withoutWeight ? analysis::WithoutWeightEnglish : "", style);
    out += separator;
    AppendField(out, failed, style);
    out += "\r\n";
}

} // namespace vufelor::report
