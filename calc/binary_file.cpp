#include "calc/binary_file.h"

#include <algorithm>
#include <array>

namespace vufelor::calc {
namespace {

using namespace std::string_view_literals;

// The first bytes of the binary files a user most likely picks by mistake beside a curve or a
// parameter file: the program's own PDF report, pictures and screenshots of curves, recordings,
// archives, office documents and programs. Each is long and odd enough that no model name or
// curve header starts with it.
constexpr std::array Signatures = {
    "%PDF-"sv,             // PDF
    "\x89PNG\r\n\x1a\n"sv, // PNG
    "\xFF\xD8\xFF"sv,      // JPEG
    "GIF87a"sv,
    "GIF89a"sv, // GIF
    "RIFF"sv,   // WAV, AVI, WebP
    "OggS"sv,
    "fLaC"sv, // Ogg, FLAC
    "ID3\x03"sv,
    "ID3\x04"sv,                          // MP3 with a tag
    "PK\x03\x04"sv,                       // ZIP and the office formats built on it
    "\x1F\x8B"sv,                         // gzip
    "7z\xBC\xAF\x27\x1C"sv,               // 7-Zip
    "Rar!\x1A\x07"sv,                     // RAR
    "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"sv, // old Word and Excel documents
    "\x7F"
    "ELF"sv, // Linux programs
};

// Past the first line, a text holds letters, digits, punctuation and line ends; a binary file's
// second line already holds other bytes (a PDF's is a comment of four high bytes, so that it is
// taken for binary).
bool Unprintable(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x80 || (byte < 0x20 && c != '\t' && c != '\n' && c != '\r');
}

} // namespace

bool IsPlainlyBinary(std::string_view bytes) {
    const auto signature =
        std::find_if(Signatures.begin(), Signatures.end(),
                     [bytes](std::string_view known) { return bytes.starts_with(known); });
    const std::size_t firstLineEnd = bytes.find('\n');
    if (firstLineEnd == std::string_view::npos) {
        // One line, or none: a name line alone, or a binary file without a single LF byte.
        const std::string_view rest =
            signature == Signatures.end() ? std::string_view() : bytes.substr(signature->size());
        return std::any_of(rest.begin(), rest.end(),
                           [](char c) { return c == '\0' || Unprintable(c); });
    }
    const std::string_view rest = bytes.substr(firstLineEnd);
    return rest.find('\0') != std::string_view::npos ||
           (signature != Signatures.end() && std::any_of(rest.begin(), rest.end(), Unprintable));
}

} // namespace vufelor::calc
