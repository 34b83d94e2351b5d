#pragma once

#include "measure/recording.h"

#include <string>
#include <string_view>

namespace vufelor::measure {

// A two-channel RIFF WAVE file: L is the first channel, R the second. Reading takes PCM of 16,
// 24 or 32 bits and IEEE float of 32 bits (also in the extensible header), and throws
// MeasureError(BadRecording) saying what is wrong with anything else.
Recording ReadWav(std::string_view bytes);

// Writes PCM of 16 or 24 bits, rounding to the nearest step and clamping at full scale, or IEEE
// float when bits is 32.
std::string WavBytes(const Recording& recording, int bits);

} // namespace vufelor::measure
