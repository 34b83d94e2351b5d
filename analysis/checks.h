#pragma once

#include "analysis/quantities.h"
#include "analysis/uncertainty.h"

#include <string>
#include <vector>

namespace vufelor::analysis {

enum class Severity {
    Error,   // the readings contradict each other: some reading is wrong
    Warning, // the readings are possible, but some are likely off or badly chosen
    Note,    // unusual, worth a second look
};

// One check of the readings. Its sentence names the readings involved and, when the check
// fails, what to do; it reads well when the check passes too.
struct Check {
    std::string id; // stable, for scripts: "resistance-order", ...
    Severity severity = Severity::Error;
    bool ran = false;    // false when a value it needs could not be computed
    bool passed = false; // meaningful only when it ran
    std::vector<Quantity> involved;
    std::string english;
    std::string russian;
};

// Every check, in a fixed order, over the values of one driver (readings, results and derived
// parameters), their uncertainties and the resolutions the uncertainties came from.
std::vector<Check> CheckReadings(const Values& values, const Values& uncertainties,
                                 const Resolutions& resolutions);

std::string_view SeverityName(Severity severity); // "error", "warning", "note"

} // namespace vufelor::analysis
