/*
 * Holds the table of export formats and the small functions that fit each writer to its common
 * signature. A caller finds a format by name, then calls its write function with the source and
 * that format's air. The driver files are built from the record through DriverFromRecord, while
 * JSON and CSV are written from the finished report.
 */
#include "exchange/export_formats.h"

#include "exchange/exported_driver.h"
#include "exchange/qspeakers_project.h"
#include "exchange/transliteration.h"
#include "exchange/winisd_driver.h"

namespace vufelor::exchange {
namespace {

std::string Kept(std::string_view model) {
    return std::string(model);
}

std::string QSpeakers(const ExportSource& source, const analysis::Air& air) {
    return QSpeakersProject(DriverFromRecord(source.record, air));
}

std::string WinIsd(const ExportSource& source, const analysis::Air& air) {
    return WinIsdDriver(DriverFromRecord(source.record, air));
}

// The air is unnamed because the report is already computed; the parameter stays so that the
// function fits the table's write pointer.
std::string Json(const ExportSource& source, const analysis::Air&) {
    return report::JsonDocument({source.file, source.report}, analysis::DefaultResolutions());
}

// A document with a single row, in the CSV style that the source asks for.
std::string Csv(const ExportSource& source, const analysis::Air&) {
    return report::CsvDocument({{source.file, source.report}}, source.csv);
}

} // namespace

// WinISD's driver file carries its own air (c and roo), so that export computes in it; the other
// formats carry none and hold the program's, as its reports do.
const std::array<ExportFormat, 4> ExportFormats = {{
    {"qspeakers", "qsp", "QSpeakers (*.qsp)", analysis::ProgramAir, true, QSpeakers, Kept,
     "a QSpeakers model cannot hold line breaks, tabs or control characters",
     "Название модели для QSpeakers не может содержать табуляцию и управляющие символы"},
    {"wdr", "wdr", "WinISD (*.wdr)", analysis::WinIsdAir, true, WinIsd, LatinTransliteration,
     "a WinISD driver file holds only printable ASCII, and no letter or digit of the model name "
     "is left in Latin letters",
     "В файле WinISD название модели пишется латиницей, а от этого названия не остаётся ни одной "
     "буквы или цифры"},
    {"json", "json", "JSON (*.json)", analysis::ProgramAir, false, Json, Kept, "", ""},
    {"csv", "csv", "CSV (*.csv)", analysis::ProgramAir, false, Csv, Kept, "", ""},
}};

// The match is exact, including case. The pointer leads into the table itself, so the caller must
// not free it.
const ExportFormat* FindExportFormat(std::string_view name) {
    for (const ExportFormat& format : ExportFormats) {
        if (format.name == name) {
            return &format;
        }
    }
    return nullptr;
}

} // namespace vufelor::exchange
