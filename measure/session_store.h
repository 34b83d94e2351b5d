#pragma once

#include "measure/calibration.h"

#include <optional>
#include <string>

namespace vufelor::measure {

// Where the session's through calibration is kept (UTF-8), so that the command line and the
// measurement window share it: on Linux $XDG_RUNTIME_DIR, which the login session owns and
// empties at log-out, or else the system's temporary folder; on Windows the user's own
// temporary folder (%TEMP%), which no other user can reach.
std::string SessionCalibrationPath();

// The calibration kept there, or none when the file does not exist. Throws
// MeasureError(CalibrationMismatch) for a damaged file and calc::Failure when it cannot be
// read.
std::optional<Through> LoadThrough(const std::string& path);

// Replaces the file whole (throws calc::Failure).
void SaveThrough(const std::string& path, const Through& through);

} // namespace vufelor::measure
