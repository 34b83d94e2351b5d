/*
 * Converts between the bytes of a WAVE file and a Recording of two channels. The reader walks the
 * chunks from offset 12, keeps what the format chunk says, and returns as soon as it has decoded a
 * data chunk, so the format must come first. The writer emits one fixed 44-byte header and then
 * interleaved frames, left before right. Both sides handle numbers byte by byte, so the integer
 * fields do not depend on the host's byte order.
 */
#include "measure/wav_file.h"

#include "measure/measure_error.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace vufelor::measure {
namespace {

constexpr std::uint16_t Pcm = 1, Float = 3, Extensible = 0xFFFE;

MeasureError Bad(const std::string& why) {
    return MeasureError(MeasureProblem::BadRecording, Input::None, why);
}

// Starts from the last byte, the most significant one, so the bytes 34 12 give 0x1234. Nothing
// here checks the range: the caller must know that at + size lies within bytes.
std::uint32_t Little(std::string_view bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + std::size_t(i)]);
    }
    return value;
}

void PutLittle(std::string& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i, value >>= 8) {
        bytes += static_cast<char>(value & 0xFF);
    }
}

// Both branches return full scale as 1.0. The caller has already limited bits to 16, 24 or 32, and
// to 32 for floats.
float Sample(std::string_view bytes, std::size_t at, std::uint16_t format, int bits) {
    if (format == Float) {
        const std::uint32_t raw = Little(bytes, at, 4);
        float value;
        std::memcpy(&value, &raw, sizeof value);
        return value;
    }
    const std::uint32_t raw = Little(bytes, at, bits / 8);
    // Sign-extend from the sample's width.
    const int shift = 32 - bits;
    // The sample's top bit is moved to bit 31 so that the arithmetic shift back copies it
    // downwards. For 16 bits, 0x8000 becomes 0x80000000, then -32768, and the division by 32768
    // gives -1.0.
    const auto value = static_cast<std::int32_t>(raw << shift) >> shift;
    return static_cast<float>(double(value) / double(std::uint32_t(1) << (bits - 1)));
}

} // namespace

Recording ReadWav(std::string_view bytes) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        throw Bad("not a WAVE file");
    }
    std::uint16_t format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    bool haveFormat = false;
    std::size_t at = 12;
    // A chunk header takes 8 bytes; a shorter tail ends the walk. The condition also keeps body
    // within the file, so the unsigned subtractions below cannot wrap.
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        const std::size_t size = Little(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        if (size > bytes.size() - body) {
            // Recorders that stop early leave a data chunk longer than the file: take what is
            // there, whole frames only.
            if (id != "data") {
                throw Bad("a chunk runs past the end of the file");
            }
        }
        const std::size_t available = std::min(size, bytes.size() - body);
        if (id == "fmt ") {
            // A format chunk that runs past the end was refused above, so checking the declared
            // size is enough for the reads that follow.
            if (size < 16) {
                throw Bad("its format chunk is too short");
            }
            format = std::uint16_t(Little(bytes, body, 2));
            channels = std::uint16_t(Little(bytes, body + 2, 2));
            rate = Little(bytes, body + 4, 4);
            bits = std::uint16_t(Little(bytes, body + 14, 2));
            if (format == Extensible) {
                if (size < 40) {
                    throw Bad("its extensible format chunk is too short");
                }
                // In the extensible header the real format code is the first two bytes of the
                // subformat GUID, 24 bytes into the chunk.
                format = std::uint16_t(Little(bytes, body + 24, 2));
            }
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                throw Bad("its samples come before their format");
            }
            if (channels != 2) {
                throw Bad("it has " + std::to_string(channels) + " channels, not 2");
            }
            if (!(format == Pcm && (bits == 16 || bits == 24 || bits == 32)) &&
                !(format == Float && bits == 32)) {
                throw Bad("its samples are neither 16-, 24- or 32-bit integers nor 32-bit "
                          "floats");
            }
            if (rate < 1000 || rate > 1000000) {
                throw Bad("its sample rate " + std::to_string(rate) + " Hz is implausible");
            }
            // Division drops an incomplete last frame: 10 bytes of 16-bit stereo hold 10 / 4 = 2
            // frames. A data chunk with no whole frame gives an empty recording, not an error.
            const std::size_t width = bits / 8, frames = available / (2 * width);
            Recording recording;
            recording.sampleRate = rate;
            recording.left.resize(frames);
            recording.right.resize(frames);
            for (std::size_t i = 0; i < frames; ++i) {
                recording.left[i] = Sample(bytes, body + 2 * width * i, format, bits);
                recording.right[i] = Sample(bytes, body + 2 * width * i + width, format, bits);
            }
            return recording;
        }
        // Chunks are padded to an even length.
        if (available < size || size + (size & 1) > bytes.size() - body) {
            break;
        }
        // A chunk of 5 bytes is followed by one padding byte, so the next header is 6 bytes after
        // body.
        at = body + size + (size & 1);
    }
    throw Bad("it holds no samples");
}

std::string WavBytes(const Recording& recording, int bits) {
    // Channels of unequal length are cut to the shorter one, since a frame needs both samples.
    const std::size_t frames = std::min(recording.left.size(), recording.right.size());
    const std::uint32_t width = std::uint32_t(bits) / 8, rate = std::uint32_t(recording.sampleRate);
    const auto data = std::uint32_t(frames * 2 * width);
    std::string bytes = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36.
    PutLittle(bytes, 36 + data, 4);
    bytes += "WAVEfmt ";
    PutLittle(bytes, 16, 4);
    PutLittle(bytes, bits == 32 ? Float : Pcm, 2);
    PutLittle(bytes, 2, 2);
    PutLittle(bytes, rate, 4);
    PutLittle(bytes, rate * 2 * width, 4);
    PutLittle(bytes, 2 * width, 2);
    PutLittle(bytes, std::uint32_t(bits), 2);
    bytes += "data";
    PutLittle(bytes, data, 4);
    const double scale = double(std::uint32_t(1) << (bits - 1));
    const auto put = [&](float sample) {
        if (bits == 32) {
            std::uint32_t raw;
            std::memcpy(&raw, &sample, sizeof raw);
            PutLittle(bytes, raw, 4);
            return;
        }
        // The positive limit is one step lower than the negative one. At 16 bits 1.0 scales to
        // 32768 and is clamped to 32767, while -1.0 stays at -32768.
        const double step = std::clamp(std::nearbyint(double(sample) * scale), -scale, scale - 1);
        // Going through int32_t keeps the two's complement pattern of negative steps; PutLittle
        // then writes the low width bytes, so -1 at 16 bits becomes FF FF.
        PutLittle(bytes, static_cast<std::uint32_t>(static_cast<std::int32_t>(step)), int(width));
    };
    for (std::size_t i = 0; i < frames; ++i) {
        put(recording.left[i]);
        put(recording.right[i]);
    }
    return bytes;
}

} // namespace vufelor::measure
