/*
 * Builds one JSON document in pieces: AppendJsonHead opens the object and its array of drivers,
 * AppendJsonDriver adds an element, and AppendJsonTail closes both. The calls must come in that
 * order, with first set for the first driver alone. Commas go before an element, not after it, so
 * no list ends in a stray one.
 */
#include "report/json_text.h"
#include "report/report_writers.h"

#include <cmath>

namespace vufelor::report {
namespace {

using analysis::Group;
using analysis::Info;
using analysis::QuantityAt;
using analysis::QuantityCount;

void AppendKey(std::string& out, std::string_view key) {
    AppendJsonString(out, key);
    out += ':';
}

void AppendGroup(std::string& out, const analysis::DriverReport& driver, Group group) {
    out += '{';
    // The quantities of a group may begin at any index, so a flag rather than q != 0 decides on
    // the comma.
    bool first = true;
    for (std::size_t q = 0; q < QuantityCount; ++q) {
        const auto& info = Info(QuantityAt(q));
        if (info.group != group) {
            continue;
        }
        if (!first) {
            out += ',';
        }
        first = false;
        AppendKey(out, info.symbol);
        // JSON has no notation for NaN or infinity, so such a value becomes an object with a
        // failed flag and no value member.
        if (!std::isfinite(driver.values[q])) {
            // Unknown for want of the weight's readings, not because a reading is wrong.
            const bool needsWeight =
                driver.withoutWeight && analysis::NeedsMovingMass(QuantityAt(q));
            out += needsWeight ? "{\"failed\":true,\"needs\":\"weight\"}" : "{\"failed\":true}";
            continue;
        }
        out += "{\"value\":";
        AppendJsonNumber(out, driver.values[q]);
        out += ",\"uncertainty\":";
        AppendJsonNumber(out, driver.uncertainties[q]);
        out += '}';
    }
    out += '}';
}

// Whether the check ran is decided first; the passed flag is not consulted for one that did not.
std::string_view Status(const analysis::Check& check) {
    if (!check.ran) {
        return "not-run";
    }
    return check.passed ? "passed" : "failed";
}

} // namespace

void AppendJsonHead(std::string& out, const analysis::Resolutions& resolutions) {
    out += "{\"format\":\"vufelor-report\",\"version\":";
    out += std::to_string(JsonVersion);
    out += ",\"units\":{";
    for (std::size_t q = 0; q < QuantityCount; ++q) {
        if (q != 0) {
            out += ',';
        }
        AppendKey(out, Info(QuantityAt(q)).symbol);
        AppendJsonString(out, Info(QuantityAt(q)).unit);
    }
    out += "},\"resolutions\":{";
    // One index serves both arrays, so the readings must be the first ReadingCount quantities, in
    // the order of the resolutions.
    for (std::size_t i = 0; i < analysis::ReadingCount; ++i) {
        if (i != 0) {
            out += ',';
        }
        AppendKey(out, Info(QuantityAt(i)).symbol);
        out += "{\"amount\":";
        AppendJsonNumber(out, resolutions[i].amount);
        out += resolutions[i].relative ? ",\"relative\":true}" : ",\"relative\":false}";
    }
    out += "},\"drivers\":[\n";
}

void AppendJsonDriver(std::string& out, const FileReport& report, bool first) {
    if (!first) {
        // The line break puts each driver on a line of its own.
        out += ",\n";
    }
    const auto& driver = report.driver;
    out += "{\"file\":";
    AppendJsonString(out, report.file);
    out += ",\"model\":";
    AppendJsonString(out, driver.model);
    out += ",\"readings\":";
    AppendGroup(out, driver, Group::Reading);
    out += ",\"results\":";
    AppendGroup(out, driver, Group::Result);
    out += ",\"derived\":";
    AppendGroup(out, driver, Group::Derived);
    // The note member is left out altogether otherwise, so a reader must treat it as optional.
    if (driver.withoutWeight) {
        out += ",\"note\":";
        AppendJsonString(out, analysis::WithoutWeightEnglish);
    }
    out += ",\"checks\":[";
    for (std::size_t i = 0; i < driver.checks.size(); ++i) {
        const auto& check = driver.checks[i];
        if (i != 0) {
            out += ',';
        }
        out += "{\"id\":";
        AppendJsonString(out, check.id);
        out += ",\"severity\":";
        AppendJsonString(out, analysis::SeverityName(check.severity));
        out += ",\"status\":";
        AppendJsonString(out, Status(check));
        out += ",\"involved\":[";
        for (std::size_t k = 0; k < check.involved.size(); ++k) {
            if (k != 0) {
                out += ',';
            }
            AppendJsonString(out, Info(check.involved[k]).symbol);
        }
        out += "],\"message\":";
        AppendJsonString(out, check.english);
        out += '}';
    }
    out += "]}";
}

// With no drivers between head and tail the array is just empty, and the document is still valid
// JSON.
void AppendJsonTail(std::string& out) {
    out += "\n]}\n";
}

} // namespace vufelor::report
