#pragma once

#include "exchange/exported_driver.h"

#include <string>

namespace vufelor::exchange {

// A QSpeakers project (.qsp) holding the driver and the boxes of a new QSpeakers 1.6 project, the
// sealed one sized for the driver (the flattest closed box, Qtc 0.707). Its speaker element is also
// what its speaker database holds. Units are QSpeakers' own: vas L, le mH, sd m², bl T·m; xmax, pe,
// z and dia are 0, "unknown". The model name is kept whole (UTF-8, XML escapes); throws
// ExportRefused (NameNotAllowed) for a control character, a line break or a tab, which its one-line
// model field cannot show.
std::string QSpeakersProject(const ExportedDriver& driver);

inline constexpr const char* QSpeakersFormatName = "QSpeakers";

} // namespace vufelor::exchange
