#include "files/file_content.h"

#include "calc/binary_file.h"
#include "files/file_number_text.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace vufelor::files {
namespace {

constexpr char EndOfFileMark = 26; // Ctrl-Z, as the reader treats it
// A curve has dozens or hundreds of points; a parameter file has at most nine input lines, so a
// handful of many-number lines is already more than a hand-edited parameter file would hold.
constexpr int FewestCurveLines = 5;

bool IsSeparator(char c) {
    return static_cast<unsigned char>(c) <= 32 || c == ';';
}

std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && IsSeparator(line[at])) {
            ++at;
        }
        const std::size_t start = at;
        while (at < line.size() && !IsSeparator(line[at])) {
            ++at;
        }
        if (at > start) {
            tokens.push_back(line.substr(start, at - start));
        }
    }
    // "10.5,6.78,22.4": commas between numbers written with a point. A lone "6,2" stays one
    // token: a decimal comma, not two numbers.
    if (tokens.size() == 1 && tokens.front().find('.') != std::string_view::npos) {
        const std::string_view joined = tokens.front();
        tokens.clear();
        std::size_t from = 0;
        for (std::size_t comma; (comma = joined.find(',', from)) != std::string_view::npos;
             from = comma + 1) {
            tokens.push_back(joined.substr(from, comma - from));
        }
        tokens.push_back(joined.substr(from));
    }
    return tokens;
}

// A number as a curve writes it, with a point or with a decimal comma, or as a parameter file
// writes an infinity or a NaN.
bool IsNumber(std::string_view token) {
    if (IsNonFiniteFileText(token)) {
        return true;
    }
    std::string text(token);
    std::replace(text.begin(), text.end(), ',', '.');
    try {
        return !text.empty() && ReadFileNumber(text).has_value();
    } catch (...) { // a number beyond a double's range is still a number
        return true;
    }
}

bool EndsWithZma(std::string_view name) {
    if (name.size() < 4) {
        return false;
    }
    std::string suffix(name.substr(name.size() - 4));
    for (char& c : suffix) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return suffix == ".zma";
}

} // namespace

FileContent JudgeFileContent(std::string_view fileName, std::string_view bytes) {
    if (calc::IsPlainlyBinary(bytes)) {
        return FileContent::NotText;
    }
    // Past the name line, Ctrl-Z ends the file; inside it, it ends only the name.
    const std::size_t nameEnd = std::min(bytes.size(), bytes.find('\n'));
    bytes = bytes.substr(0, std::min(bytes.size(), bytes.find(EndOfFileMark, nameEnd)));
    int singleNumberLines = 0;
    int curveLines = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t lineFeed = std::min(bytes.size(), bytes.find('\n', at));
        const std::vector<std::string_view> tokens = Tokens(bytes.substr(at, lineFeed - at));
        at = lineFeed + 1;
        const bool numbers = !tokens.empty() && std::all_of(tokens.begin(), tokens.end(), IsNumber);
        if (numbers && tokens.size() == 1) {
            ++singleNumberLines;
        } else if (numbers && tokens.size() <= 3) {
            ++curveLines;
        }
    }
    // A curve's point lines outnumber single numbers; a .zma file needs only to hold points.
    if (curveLines > singleNumberLines &&
        (curveLines >= FewestCurveLines || EndsWithZma(fileName))) {
        return FileContent::Curve;
    }
    // The reader skips every byte of 32 or less after the name line.
    const std::string_view rest = bytes.substr(nameEnd);
    if (std::all_of(rest.begin(), rest.end(),
                    [](char c) { return static_cast<unsigned char>(c) <= 32; })) {
        return FileContent::NameOnly;
    }
    return FileContent::ParameterFile;
}

} // namespace vufelor::files
