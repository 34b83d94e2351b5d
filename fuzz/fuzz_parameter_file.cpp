// Any bytes as a parameter file. A file either opens or is refused with one of the reader's two
// messages. A file that opens is saved again: the saved file opens, with the same model name
// and every input at the same 15 digits, and saving that gives the same bytes again, so from the
// first save on a file's inputs come back bit for bit. A saved file is never taken for a curve,
// and one judged to hold no number opens as all zero.

#include "property.h"

#include "calc/failure.h"
#include "calc/field_numbers.h"
#include "calc/record_numbers.h"
#include "calc/speaker_record.h"
#include "files/file_content.h"
#include "files/parameter_file.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

using namespace vufelor::files;
using vufelor::calc::Failure;
using vufelor::calc::FileInputs;
using vufelor::calc::NumberToText;
using vufelor::calc::SpeakerRecord;

namespace {

std::array<double, FileInputs.size()> Numbers(const SpeakerRecord& in) {
    std::array<double, FileInputs.size()> numbers{};
    for (std::size_t i = 0; i < FileInputs.size(); ++i) {
        numbers[i] = in.*FileInputs[i].member;
    }
    return numbers;
}

bool BitForBit(const SpeakerRecord& a, const SpeakerRecord& b) {
    const auto x = Numbers(a);
    const auto y = Numbers(b);
    return a.ModelName == b.ModelName && std::memcmp(x.data(), y.data(), sizeof x) == 0;
}

std::optional<SpeakerRecord> Open(std::string_view bytes) {
    try {
        return DecodeParameterFile(bytes);
    } catch (const Failure& failure) {
        const std::string_view message = failure.what();
        FUZZ_REQUIRE(message == "Invalid numeric input" || message == "Floating point overflow");
        return std::nullopt;
    }
}

// The whole record as a save writes it. The results are never read back, so they carry values
// of every kind, the inputs' in reverse order and a NaN, to show that they cannot disturb the
// inputs.
std::string Save(const SpeakerRecord& in) {
    SpeakerRecord r;
    RecordInputs(r, in);
    r.Qms = in.FsLoaded;
    r.Qes = in.AddedMass;
    r.Qts = in.F2;
    r.Sd = in.F1;
    r.L = in.Z1k;
    r.Cms = in.Diameter;
    r.Vas = std::numeric_limits<double>::quiet_NaN();
    r.Mms = in.Fs;
    r.Mmd = in.Re;
    std::string bytes;
    try {
        bytes = EncodeParameterFile(r);
    } catch (const Failure&) {
        FUZZ_REQUIRE(!"a model name that a file gave cannot be saved");
    }
    return bytes;
}

// Infinities cannot be read back from "+Inf"/"-Inf", and the largest doubles are written as
// 1.79769313486232E+0308, above every double: a file holding such an input does not open.
bool SavedUnreadable(const SpeakerRecord& in) {
    const std::string top = NumberToText(std::numeric_limits<double>::max(), U'.');
    for (const double value : Numbers(in)) {
        if (!std::isfinite(value) || NumberToText(std::fabs(value), U'.') == top) {
            return true;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Any bytes can be judged; a file that holds no number after its name opens as all zero.
    if (JudgeFileContent("input.zma", bytes) == FileContent::NameOnly) {
        const auto empty = Open(bytes);
        FUZZ_REQUIRE(empty && empty->Re == 0 && empty->FsLoaded == 0);
    }
    const auto opened = Open(bytes);
    if (!opened) {
        return 0;
    }
    for (const double value : Numbers(*opened)) {
        FUZZ_REQUIRE(!std::isnan(value));
    }

    const std::string saved = Save(*opened);
    // What a save writes is always taken for a parameter file, whatever the file is named.
    FUZZ_REQUIRE(JudgeFileContent("saved.zma", saved) == FileContent::ParameterFile);
    const auto reopened = Open(saved);
    if (SavedUnreadable(*opened)) {
        FUZZ_REQUIRE(!reopened);
        return 0;
    }
    FUZZ_REQUIRE(reopened);
    FUZZ_REQUIRE(reopened->ModelName == opened->ModelName);
    const std::string savedAgain = Save(*reopened);
    FUZZ_REQUIRE(savedAgain == saved);
    const auto openedAgain = Open(savedAgain);
    FUZZ_REQUIRE(openedAgain && BitForBit(*openedAgain, *reopened));
    return 0;
}
