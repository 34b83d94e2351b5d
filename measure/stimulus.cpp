/*
 * Builds the signal to play from settings that are checked before the samples are allocated. The
 * result carries the widened sweep range and the lengths of lead and sweep beside the samples, so
 * that the analysis can turn a sample index into a frequency and back. Equal settings give equal
 * samples, which ImpedanceSweptSoFar relies on when it builds the stimulus anew from its request.
 */
#include "measure/stimulus.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace vufelor::measure {
namespace {

// The sweep starts and ends this far beyond the band, so that its fades and its ragged ends
// fall outside the curve.
constexpr double MarginOctaves = 0.5;
constexpr double FadeOctaves = 0.25;

bool Finite(const StimulusSettings& s) {
    return std::isfinite(s.sampleRate) && std::isfinite(s.from) && std::isfinite(s.to) &&
           std::isfinite(s.levelDbfs) && std::isfinite(s.sweepSeconds) &&
           std::isfinite(s.leadSeconds) && std::isfinite(s.tailSeconds);
}

} // namespace

Stimulus MakeStimulus(const StimulusSettings& settings) {
    const StimulusSettings& s = settings;
    // Finite comes first because a NaN compares false with both limits and would pass them.
    if (!Finite(s) || s.sampleRate < 8000 || s.sampleRate > 384000) {
        throw std::invalid_argument("the sample rate must be 8000 to 384000 Hz");
    }
    if (!(s.from >= 1 && s.to > s.from && s.to <= 0.45 * s.sampleRate)) {
        throw std::invalid_argument("the band must run upwards from at least 1 Hz to at most "
                                    "0.45 of the sample rate");
    }
    if (!(s.levelDbfs <= 0 && s.levelDbfs >= -80)) {
        throw std::invalid_argument("the level must be between -80 and 0 dBFS");
    }
    // AnalyseRecording measures each input's noise over the lead, so it cannot be empty, and wants
    // MinimumDecaySeconds left after the delayed sweep.
    if (!(s.sweepSeconds >= 0.2 && s.sweepSeconds <= 60 && s.leadSeconds >= 0.02 &&
          s.leadSeconds <= 5 && s.tailSeconds >= MinimumDecaySeconds && s.tailSeconds <= 10)) {
        throw std::invalid_argument("the sweep must last 0.2 to 60 s, the lead 0.02 to 5 s and "
                                    "the tail 0.1 to 10 s");
    }

    Stimulus stimulus;
    stimulus.settings = s;
    stimulus.sweepFrom = s.from * std::exp2(-MarginOctaves);
    // The cap keeps the sweep below half the sample rate, where it would fold back: at 48000 Hz a
    // band up to 20000 Hz would give 28284 Hz and is held to 22080.
    stimulus.sweepTo = std::min(s.to * std::exp2(MarginOctaves), 0.46 * s.sampleRate);
    stimulus.lead = static_cast<std::size_t>(std::lround(s.leadSeconds * s.sampleRate));
    stimulus.sweepLength = static_cast<std::size_t>(std::lround(s.sweepSeconds * s.sampleRate));
    const auto tail = static_cast<std::size_t>(std::lround(s.tailSeconds * s.sampleRate));
    stimulus.samples.assign(stimulus.lead + stimulus.sweepLength + tail, 0.0f);

    // Farina's exponential sweep: the instantaneous frequency rises by the same ratio in equal
    // times, so every octave gets the same time and low frequencies the most energy per hertz.
    const double f1 = stimulus.sweepFrom, f2 = stimulus.sweepTo;
    const double duration = s.sweepSeconds, rate = std::log(f2 / f1);
    const double amplitude = std::pow(10.0, s.levelDbfs / 20);
    const double octaves = std::log2(f2 / f1);
    // A sweep shorter than one octave would fade for too long, so each fade takes at most a
    // quarter of it and half stays at full gain.
    const double fadeTime = std::min(FadeOctaves / octaves, 0.25) * duration;
    for (std::size_t i = 0; i < stimulus.sweepLength; ++i) {
        const double t = static_cast<double>(i) / s.sampleRate;
        // The phase's slope is 2π·f1 at t = 0 and 2π·f2 at t = duration; the -1 starts the sine at
        // zero.
        const double phase =
            2 * std::numbers::pi * f1 * duration / rate * (std::exp(t / duration * rate) - 1);
        double gain = 1.0;
        if (t < fadeTime) {
            gain = 0.5 - 0.5 * std::cos(std::numbers::pi * t / fadeTime);
        } else if (duration - t < fadeTime) {
            gain = 0.5 - 0.5 * std::cos(std::numbers::pi * (duration - t) / fadeTime);
        }
        stimulus.samples[stimulus.lead + i] =
            static_cast<float>(amplitude * gain * std::sin(phase));
    }
    return stimulus;
}

} // namespace vufelor::measure
