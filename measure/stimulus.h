#pragma once

#include <cstddef>
#include <vector>

namespace vufelor::measure {

// What is played: silence, a logarithmic sine sweep with raised-cosine fades, silence. The lead
// gives each input's own noise before anything can arrive; the tail holds the latency and the
// circuit's decay.
struct StimulusSettings {
    double sampleRate = 48000.0;
    double from = 10.0, to = 20000.0; // Hz: the band the curve covers
    double levelDbfs = -12.0;         // the sweep's peak, dB below full scale
    double sweepSeconds = 3.0;
    double leadSeconds = 0.1;
    double tailSeconds = 0.5;
};

struct Stimulus {
    StimulusSettings settings;
    double sweepFrom = 0.0, sweepTo = 0.0; // Hz: what the sweep spans, a margin around the band
    std::size_t lead = 0;                  // samples of silence before the sweep
    std::size_t sweepLength = 0;           // samples of the sweep
    std::vector<float> samples;            // lead + sweep + tail, full scale ±1
};

// The band must lie within 1 Hz and 0.45 of the sample rate, the level at or below 0 dBFS.
// Throws std::invalid_argument otherwise.
Stimulus MakeStimulus(const StimulusSettings& settings);

// The shortest time a recording needs after the sweep for the circuit to settle.
inline constexpr double MinimumDecaySeconds = 0.1;

} // namespace vufelor::measure
