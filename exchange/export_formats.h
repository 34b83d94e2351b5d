#pragma once

#include "analysis/air.h"
#include "analysis/driver_report.h"
#include "calc/speaker_record.h"
#include "report/report_writers.h"

#include <array>
#include <string>
#include <string_view>

namespace vufelor::exchange {

// What an export is written from: one driver after both steps and its report.
struct ExportSource {
    const calc::SpeakerRecord& record;    // the results, with the model name to write
    const analysis::DriverReport& report; // the same driver's report
    std::string file;                     // what a report document names as its file
    report::CsvStyle csv = report::CsvStyle::Rfc4180;
};

// One format that "Сохранить" and "vufelor-cli export" write: both front ends list and write
// them from this table alone.
struct ExportFormat {
    std::string_view name;       // the command line's --format
    std::string_view extension;  // of the files it writes, without the point
    std::string_view dialogText; // its file type in the save dialog
    analysis::Air air;           // what its efficiency and sensitivities assume
    // The format holds Vas and the masses, so a driver measured without a weight cannot be
    // written in it; a report document carries what is known.
    bool needsMovingMass;
    // The file's bytes. Throws ExportRefused when the results give no real value or the model
    // name cannot be kept.
    std::string (*write)(const ExportSource& source, const analysis::Air& air);
    // The model name as the file holds it; the model name itself where the format keeps it.
    std::string (*writtenName)(std::string_view model);
    std::string_view nameLimits;   // why a model name was refused, for the command line
    std::string_view nameLimitsRu; // the same for the window
};

extern const std::array<ExportFormat, 4> ExportFormats;

// The format with that --format name; nullptr when there is none.
const ExportFormat* FindExportFormat(std::string_view name);

} // namespace vufelor::exchange
