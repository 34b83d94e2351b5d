// Any texts in the nine input fields, then the electrical and the mechanical step, with the
// decimal separator that the input picks. Neither step throws; each result field shows the failure
// marker or the text of the value just recorded, which reads back; a failed step marks all of its
// results.
//
// Input: lines separated by line feeds. The first byte of the first line picks the decimal
// separator, byte % 3 indexing {U+066B, point, comma} so that "." and "," stand for themselves.
// The next lines are the texts of the fields Re, Rmax, Diameter, Z1k, Fs, F1, F2, AddedMass and
// FsLoaded, in this order; missing ones are empty.

#include "property.h"
#include "shown_text.h"

#include "calc/field_access.h"
#include "calc/field_names.h"
#include "calc/field_numbers.h"
#include "calc/record_numbers.h"
#include "calc/speaker_record.h"
#include "calc/steps.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

using namespace vufelor::calc;
using vufelor::fuzz::ShownTextReadsBack;

namespace {

constexpr std::string_view InputFields[] = {field::Re,  field::Rmax,      field::Diameter,
                                            field::Z1k, field::Fs,        field::F1,
                                            field::F2,  field::AddedMass, field::FsLoaded};

using Result = double SpeakerRecord::*;
constexpr Result ElectricalResults[] = {&SpeakerRecord::Sd, &SpeakerRecord::L};
constexpr Result MechanicalResults[] = {
    &SpeakerRecord::Qms, &SpeakerRecord::Qes, &SpeakerRecord::Qts, &SpeakerRecord::Cms,
    &SpeakerRecord::Vas, &SpeakerRecord::Mms, &SpeakerRecord::Mmd};

bool AllFinite(const SpeakerRecord& r) {
    for (const RecordNumber& number : RecordNumbers) {
        if (!std::isfinite(r.*number.member)) {
            return false;
        }
    }
    return true;
}

// The text of a recorded value, as a step shows it, and one that reads back.
bool ShowsRecorded(const FieldTable& fields, std::string_view name, double recorded) {
    const std::string text = fields.text(name);
    return text == NumberToText(recorded, fields.separator()) &&
           ShownTextReadsBack(text, fields.separator());
}

// A step's results are all marked, or all show what the step recorded.
template <std::size_t N>
void CheckResults(const FieldTable& fields, const SpeakerRecord& record,
                  const Result (&results)[N]) {
    const bool failed = fields.text(NumberOf(results[0]).field) == FailureMarker;
    for (const Result member : results) {
        const std::string_view name = NumberOf(member).field;
        if (failed) {
            FUZZ_REQUIRE(fields.text(name) == FailureMarker);
        } else {
            FUZZ_REQUIRE(ShowsRecorded(fields, name, record.*member));
        }
    }
}

void Run(const std::string (&inputs)[std::size(InputFields)], char32_t separator) {
    SpeakerRecord record;
    FieldTable fields(separator);
    for (std::size_t i = 0; i < std::size(InputFields); ++i) {
        fields.setText(InputFields[i], inputs[i]);
    }

    try {
        ElectricalStep(record, fields);
    } catch (...) {
        FUZZ_REQUIRE(!"the electrical step threw");
    }
    FUZZ_REQUIRE(AllFinite(record));
    CheckResults(fields, record, ElectricalResults);
    // R12 is shown once it is recorded, which a successful step always does.
    const std::string label = fields.text(field::R12);
    FUZZ_REQUIRE(label.empty() ? fields.text(field::Sd) == FailureMarker
                               : ShowsRecorded(fields, field::R12, record.R12));

    try {
        MechanicalStep(record, fields);
    } catch (...) {
        FUZZ_REQUIRE(!"the mechanical step threw");
    }
    FUZZ_REQUIRE(AllFinite(record));
    CheckResults(fields, record, MechanicalResults);

    // The steps only read their inputs.
    for (std::size_t i = 0; i < std::size(InputFields); ++i) {
        FUZZ_REQUIRE(fields.text(InputFields[i]) == inputs[i]);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const auto nextLine = [&rest] {
        const std::size_t end = rest.find('\n');
        const std::string line(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        return line;
    };
    constexpr char32_t Separators[] = {U'\u066B', U'.', U','};
    const std::string choice = nextLine();
    const char32_t separator =
        choice.empty() ? U'.' : Separators[static_cast<unsigned char>(choice[0]) % 3];

    std::string inputs[std::size(InputFields)];
    for (std::string& input : inputs) {
        input = nextLine();
    }
    Run(inputs, separator);
    return 0;
}
