/*
 * Builds JSON values as text at the end of a caller's string. Strings are decoded to characters
 * and escaped one at a time; numbers are written directly.
 */
#include "report/json_text.h"

#include "calc/number_text.h"
#include "files/utf8_text.h"

#include <cmath>

namespace vufelor::report {
namespace {

void AppendCharacter(std::string& out, char32_t c) {
    switch (c) {
    case U'"':
        out += "\\\"";
        return;
    case U'\\':
        out += "\\\\";
        return;
    case U'\n':
        out += "\\n";
        return;
    case U'\r':
        out += "\\r";
        return;
    case U'\t':
        out += "\\t";
        return;
    default:
        break;
    }
    if (c < 0x20) {
        static constexpr char Hex[] = "0123456789abcdef";
        out += "\\u00";
        out += Hex[c >> 4];
        out += Hex[c & 0xF];
        return;
    }
    out += files::EncodeUtf8(std::u32string_view(&c, 1));
}

} // namespace

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    if (const auto characters = files::DecodeUtf8(text)) {
        for (char32_t c : *characters) {
            AppendCharacter(out, c);
        }
    } else {
        // One bad sequence puts the whole text on this path: ASCII is kept, and each byte from
        // 0x80 up becomes its own U+FFFD.
        for (unsigned char byte : text) {
            AppendCharacter(out, byte < 0x80 ? char32_t(byte) : U'\uFFFD');
        }
    }
    out += '"';
}

void AppendJsonNumber(std::string& out, double value) {
    // JSON has no spelling for NaN or infinity.
    out += std::isfinite(value) ? calc::ExactText(value) : std::string("null");
}

} // namespace vufelor::report
