#include "files/model_name_bytes.h"

#include "calc/failure.h"
#include "files/utf8_text.h"
#include "files/windows_1251.h"

#include <algorithm>

namespace vufelor::files {
namespace {

constexpr char32_t EndOfFileMark = 26; // ends the name when the file is read

bool HasByteFrom128(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(),
                       [](char b) { return static_cast<unsigned char>(b) >= 0x80; });
}

// How a name line is recognised as UTF-8 when read.
bool ReadsAsUtf8(std::string_view bytes) {
    return HasByteFrom128(bytes) && DecodeUtf8(bytes).has_value();
}

} // namespace

std::string ModelNameToFileBytes(std::string_view name) {
    const auto characters = DecodeUtf8(name);
    if (!characters) {
        throw calc::Failure("The model name is not valid UTF-8 text");
    }
    std::string ansi;
    bool fits = true;
    for (const char32_t c : *characters) {
        if (c == U'\r' || c == U'\n') {
            throw calc::Failure("The model name cannot contain a line break");
        }
        if (c == EndOfFileMark) {
            throw calc::Failure("The model name cannot contain the character Ctrl+Z");
        }
        const auto byte = UnicodeToWindows1251(c);
        fits = fits && byte.has_value();
        if (fits) {
            ansi += static_cast<char>(*byte);
        }
    }
    // Windows-1251 keeps the files readable by older copies of the program; UTF-8 is for names
    // it cannot hold and for those whose Windows-1251 bytes would read back as UTF-8.
    return fits && !ReadsAsUtf8(ansi) ? ansi : std::string(name);
}

std::string ModelNameFromFileBytes(std::string_view bytes) {
    if (ReadsAsUtf8(bytes)) {
        return std::string(bytes);
    }
    std::u32string characters;
    for (const char b : bytes) {
        characters.push_back(Windows1251ToUnicode(static_cast<unsigned char>(b)));
    }
    return EncodeUtf8(characters);
}

} // namespace vufelor::files
