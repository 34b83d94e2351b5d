#include "calc/failure.h"
#include "calc/field_names.h"
#include "calc/record_numbers.h"
#include "files/file_number_text.h"
#include "files/model_name_bytes.h"
#include "files/parameter_file.h"

namespace vufelor::files {
namespace {

constexpr char EndOfFileMark = 26; // Ctrl-Z
constexpr std::size_t LongestToken = 64;

bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= 32; // spaces, tabs, line ends and other controls
}

// Past the next LF, or the end.
std::size_t NextLine(std::string_view bytes, std::size_t at) {
    const std::size_t lineFeed = bytes.find('\n', at);
    return lineFeed == std::string_view::npos ? bytes.size() : lineFeed + 1;
}

// The name line ends at LF or CR LF; a CR on its own is dropped, and Ctrl-Z ends the name but
// not the line.
std::string NameLineBytes(std::string_view bytes, std::size_t& at) {
    std::string name;
    for (; at < bytes.size(); ++at) {
        const char c = bytes[at];
        if (c == '\n' || c == EndOfFileMark) {
            break;
        }
        if (c != '\r') {
            name += c;
        }
    }
    at = NextLine(bytes, at);
    return name;
}

} // namespace

calc::SpeakerRecord DecodeParameterFile(std::string_view bytes) {
    calc::SpeakerRecord inputs;
    std::size_t at = 0;
    inputs.ModelName = ModelNameFromFileBytes(NameLineBytes(bytes, at));

    // Past the name line, Ctrl-Z is the end of the file.
    const std::string_view numbers = bytes.substr(at, bytes.find(EndOfFileMark, at) - at);
    at = 0;
    for (const calc::RecordNumber& input : calc::FileInputs) {
        while (at < numbers.size() && IsBlank(numbers[at])) {
            ++at;
        }
        if (at == numbers.size()) {
            break; // this input and the ones after it stay 0
        }
        const std::size_t start = at;
        while (at < numbers.size() && !IsBlank(numbers[at]) && at - start < LongestToken) {
            ++at;
        }
        const auto value = ReadFileNumber(numbers.substr(start, at - start));
        if (!value) {
            throw calc::Failure("Invalid numeric input");
        }
        inputs.*input.member = *value;
        at = NextLine(numbers, at); // whatever follows the number on its line is ignored
    }
    return inputs;
}

void RecordInputs(calc::SpeakerRecord& record, const calc::SpeakerRecord& opened) {
    record.ModelName = opened.ModelName;
    for (const calc::RecordNumber& input : calc::FileInputs) {
        record.*input.member = opened.*input.member;
    }
}

void ShowInputs(const calc::SpeakerRecord& inputs, calc::FieldAccess& fields) {
    fields.setText(calc::field::ModelName, inputs.ModelName);
    for (const calc::RecordNumber& input : calc::FileInputs) {
        calc::ShowNumber(fields, input.field, inputs.*input.member);
    }
}

} // namespace vufelor::files
