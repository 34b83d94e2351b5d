// Any bytes as a parameter file, through the whole report: read, both steps, derived parameters,
// uncertainties, checks, and the text, JSON and CSV writers. No crash; every number is finite or
// marked failed; the JSON always parses; the text and the CSV print no "inf" or "nan".
//
// The first byte, when there is one, picks each reading's resolution: bit i set makes reading i
// relative (1%), so percentages of wild readings are fuzzed too. The rest is the file.

#include "json_check.h"
#include "property.h"

#include "analysis/driver_report.h"
#include "calc/failure.h"
#include "report/report_writers.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

using namespace vufelor;
using vufelor::calc::Failure;

namespace {

// No word of the text is "inf", "infinity" or "nan", in any case ("resonance" is fine).
bool PrintsNoInfinity(std::string_view text) {
    std::string word;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const unsigned char c = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
        if (std::isalnum(c)) {
            word += static_cast<char>(std::tolower(c));
            continue;
        }
        if (word == "inf" || word == "infinity" || word == "nan") {
            return false;
        }
        word.clear();
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    analysis::Resolutions resolutions = analysis::DefaultResolutions();
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!bytes.empty()) {
        const unsigned pick = static_cast<unsigned char>(bytes.front());
        for (std::size_t i = 0; i < 8; ++i) {
            if (pick & (1u << i)) {
                resolutions[i] = {0.01, true};
            }
        }
        bytes.remove_prefix(1);
    }

    report::FileReport report;
    report.file = "fuzzed.txt";
    try {
        report.driver = analysis::AnalyseParameterFile(bytes, resolutions);
    } catch (const Failure&) {
        return 0; // refused with the error box's text, as the window refuses it
    }
    const auto& driver = report.driver;
    for (std::size_t q = 0; q < analysis::QuantityCount; ++q) {
        // NaN is how a failed value is marked; nothing else that is not finite may appear.
        FUZZ_REQUIRE(std::isfinite(driver.values[q]) || std::isnan(driver.values[q]));
        FUZZ_REQUIRE(std::isfinite(driver.uncertainties[q]) || std::isnan(driver.uncertainties[q]));
        FUZZ_REQUIRE(std::isfinite(driver.values[q]) || std::isnan(driver.uncertainties[q]));
    }
    FUZZ_REQUIRE(driver.checks.size() == 15);

    std::string json;
    report::AppendJsonHead(json, resolutions);
    report::AppendJsonDriver(json, report, true);
    report::AppendJsonDriver(json, report, false);
    report::AppendJsonTail(json);
    FUZZ_REQUIRE(fuzz::JsonCheck::Valid(json));

    // The model name is the file's own text; the numbers are what must not be infinite.
    report.driver.model.clear();
    std::string text;
    report::AppendText(text, report);
    FUZZ_REQUIRE(PrintsNoInfinity(text));
    std::string csv;
    report::AppendCsvHeader(csv);
    report::AppendCsvRow(csv, report);
    FUZZ_REQUIRE(PrintsNoInfinity(csv));
    return 0;
}
