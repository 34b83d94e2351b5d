// Any texts in the nine input fields, then the electrical and the mechanical step, with the
// decimal separator that the input picks. Neither step throws; each result field shows the failure
// marker or the text of the value just recorded, which reads back; a failed step marks all of its
// results.
//
// Input: lines separated by line feeds. The first byte of the first line picks the decimal
// separator, byte % 3 indexing {U+066B, point, comma} so that "." and "," stand for themselves.
// The next lines are the field texts in the order Edit1 (Re), Edit3 (Rmax), Edit4 (Diameter),
// Edit10 (Z1k), Edit2 (Fs), Edit6 (F1), Edit7 (F2), Edit8 (AddedMass), Edit9 (FsLoaded);
// missing ones are empty.

#include "property.h"
#include "shown_text.h"

#include "calc/field_access.h"
#include "calc/field_numbers.h"
#include "calc/speaker_record.h"
#include "calc/steps.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

using namespace vufelor;
using vufelor::fuzz::ShownTextReadsBack;

namespace {

constexpr const char* InputFields[] = {"Edit1", "Edit3", "Edit4", "Edit10", "Edit2",
                                       "Edit6", "Edit7", "Edit8", "Edit9"};

using Shown = std::pair<const char*, double SpeakerRecord::*>;
constexpr Shown ElectricalResults[] = {{"Edit15", &SpeakerRecord::Sd},
                                       {"Edit16", &SpeakerRecord::L}};
constexpr Shown MechanicalResults[] = {
    {"edit12", &SpeakerRecord::Qms}, {"edit13", &SpeakerRecord::Qes},
    {"edit14", &SpeakerRecord::Qts}, {"Edit17", &SpeakerRecord::Cms},
    {"Edit18", &SpeakerRecord::Vas}, {"Edit19", &SpeakerRecord::Mms},
    {"Edit20", &SpeakerRecord::Mmd}};

bool AllFinite(const SpeakerRecord& r) {
    for (const double value : {r.Re,        r.Fs,       r.Rmax, r.Diameter, r.Z1k, r.F1,  r.F2,
                               r.AddedMass, r.FsLoaded, r.R0,   r.R12,      r.X1k, r.Sd,  r.L,
                               r.Qms,       r.Qes,      r.Qts,  r.Cms,      r.Mms, r.Mmd, r.Vas}) {
        if (!std::isfinite(value)) {
            return false;
        }
    }
    return true;
}

// The text of a recorded value, as a step shows it, and one that reads back.
bool ShowsRecorded(const FieldTable& fields, const char* name, double recorded,
                   char32_t separator) {
    const std::string text = fields.text(name);
    return text == NumberToText(recorded, separator) && ShownTextReadsBack(text, separator);
}

// A step's results are all marked, or all show what the step recorded.
template <std::size_t N>
void CheckResults(const FieldTable& fields, const SpeakerRecord& record, const Shown (&results)[N],
                  char32_t separator) {
    const bool failed = fields.text(results[0].first) == FailureMarker;
    for (const auto& [name, member] : results) {
        if (failed) {
            FUZZ_REQUIRE(fields.text(name) == FailureMarker);
        } else {
            FUZZ_REQUIRE(ShowsRecorded(fields, name, record.*member, separator));
        }
    }
}

void Run(const std::string (&inputs)[std::size(InputFields)], char32_t separator) {
    DecimalSeparator = separator;
    SpeakerRecord record;
    FieldTable fields;
    for (std::size_t i = 0; i < std::size(InputFields); ++i) {
        fields.setText(InputFields[i], inputs[i]);
    }

    try {
        ElectricalStep(record, fields);
    } catch (...) {
        FUZZ_REQUIRE(!"the electrical step threw");
    }
    FUZZ_REQUIRE(AllFinite(record));
    CheckResults(fields, record, ElectricalResults, separator);
    // Label37 is shown once R12 is recorded, which a successful step always does.
    const std::string label = fields.text("Label37");
    FUZZ_REQUIRE(label.empty() ? fields.text("Edit15") == FailureMarker
                               : ShowsRecorded(fields, "Label37", record.R12, separator));

    try {
        MechanicalStep(record, fields);
    } catch (...) {
        FUZZ_REQUIRE(!"the mechanical step threw");
    }
    FUZZ_REQUIRE(AllFinite(record));
    CheckResults(fields, record, MechanicalResults, separator);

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
