/*
 * Converts between UTF-8 bytes and code points. Decoding is all or nothing: the first malformed
 * sequence discards what was decoded before it, so the result also serves callers as a test for
 * UTF-8.
 */
#include "files/utf8_text.h"

#include "calc/utf8.h"

namespace vufelor::files {

std::optional<std::u32string> DecodeUtf8(std::string_view bytes) {
    std::u32string characters;
    std::size_t i = 0;
    const auto byteAt = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
    while (i < bytes.size()) {
        const unsigned char lead = byteAt(i);
        std::size_t length = 0;
        char32_t c = 0;
        // The allowed range of the second byte excludes overlong forms, surrogates and
        // characters past U+10FFFF.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead < 0x80) {
            characters.push_back(lead);
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            c = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            c = lead & 0x0F;
            // After E0, a second byte below A0 would spell a character under U+0800, which fits in
            // two bytes; after ED, one above 9F would reach the surrogates from U+D800.
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            c = lead & 0x07;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return std::nullopt;
        }
        // A sequence cut short by the end is malformed; checking here keeps the loop below from
        // reading past the bytes.
        if (bytes.size() - i < length) {
            return std::nullopt;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char next = byteAt(i + k);
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) {
                return std::nullopt;
            }
            // Each further byte adds six bits: D0 90 starts as 0x10 and becomes 0x10 << 6 | 0x10 =
            // 0x410.
            c = (c << 6) | (next & 0x3F);
        }
        characters.push_back(c);
        i += length;
    }
    return characters;
}

std::string EncodeUtf8(std::u32string_view characters) {
    std::string bytes;
    for (const char32_t c : characters) {
        bytes += calc::Utf8(c);
    }
    return bytes;
}

} // namespace vufelor::files
