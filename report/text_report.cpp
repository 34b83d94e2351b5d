/*
 * Lays out one driver's report as a table of space-padded columns. AppendText writes the title and
 * then the three groups, each by a pass over all quantities that keeps those of the group, and
 * ends with the checks and a blank line. Everything is appended, so reports can follow one another
 * in the same string.
 */
#include "calc/number_text.h"
#include "report/report_writers.h"

#include <cmath>

namespace vufelor::report {
namespace {

using analysis::Group;
using analysis::Info;
using analysis::QuantityAt;
using analysis::QuantityCount;

// Widths count bytes. Longer text is not cut; it pushes the rest of the line to the right.
void Pad(std::string& out, std::string_view text, std::size_t width) {
    out += text;
    if (text.size() < width) {
        out.append(width - text.size(), ' ');
    }
}

void AppendGroup(std::string& out, const analysis::DriverReport& driver, Group group,
                 std::string_view title) {
    out += "  ";
    out += title;
    out += '\n';
    for (std::size_t q = 0; q < QuantityCount; ++q) {
        const auto& info = Info(QuantityAt(q));
        if (info.group != group) {
            continue;
        }
        const double value = driver.values[q];
        const double u = driver.uncertainties[q];
        out += "    ";
        Pad(out, info.symbol, 11);
        // The order of these tests picks the wording: a reading not taken comes first, then a
        // value missing for want of a weight, and only what remains non-finite counts as failed.
        // Each wording fills 30 columns, the 14 + 16 of a value and its uncertainty, so the units
        // stay aligned.
        if (analysis::NotMeasured(driver.values, QuantityAt(q))) {
            Pad(out, "not taken", 30);
        } else if (!std::isfinite(value) && driver.withoutWeight &&
                   analysis::NeedsMovingMass(QuantityAt(q))) {
            Pad(out, "needs a weight", 30);
        } else if (!std::isfinite(value)) {
            Pad(out, "failed", 30);
        } else {
            const auto shown = calc::WithUncertainty(value, u);
            Pad(out, shown.value, 14);
            // An uncertainty with no text shows as "+- ?".
            Pad(out, "+- " + (shown.uncertainty.empty() ? "?" : shown.uncertainty), 16);
        }
        Pad(out, info.unit, 6);
        out += info.meaning;
        out += '\n';
    }
}

// Each text is six characters wide, which keeps the brackets aligned.
std::string_view Status(const analysis::Check& check) {
    if (!check.ran) {
        return "  --  ";
    }
    return check.passed ? "  ok  " : " FAIL ";
}

} // namespace

void AppendText(std::string& out, const FileReport& report) {
    const auto& driver = report.driver;
    out += report.file;
    out += ": ";
    out += driver.model.empty() ? std::string("(no model name)") : driver.model;
    out += '\n';
    AppendGroup(out, driver, Group::Reading, "Readings");
    AppendGroup(out, driver, Group::Result, "Results");
    AppendGroup(out, driver, Group::Derived, "Derived parameters");
    if (driver.withoutWeight) {
        out += "  ";
        out += analysis::WithoutWeightEnglish;
        out += '\n';
    }
    out += "  Checks\n";
    for (const auto& check : driver.checks) {
        out += "   [";
        out += Status(check);
        out += "] ";
        // The severity says how bad a failure is; beside "ok" it would read as one.
        const bool failed = check.ran && !check.passed;
        Pad(out, failed ? analysis::SeverityName(check.severity) : std::string_view(), 8);
        out += check.english;
        out += '\n';
    }
    out += '\n';
}

} // namespace vufelor::report
