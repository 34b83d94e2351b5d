#include "measure/swept_so_far.h"

#include "measure/measure_error.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vufelor::measure {
namespace {

// The recording so far ends in the middle of the sweep. Both inputs fade out over the last
// stretch, as long as the sweep takes for this many octaves, so that the cut adds no click to
// the spectra. The curve then stops where the sweep was this long before the fade began, and so
// many octaves further below: a driver's resonance rings on for a good tenth of a second after
// the sweep has passed it, and what it rings after the cut is missing from the recording.
constexpr double FadeOctaves = 0.25;
constexpr double MarginSeconds = 0.25;
constexpr double MarginOctaves = 0.25;

double Rms(const std::vector<float>& samples, std::size_t begin, std::size_t end) {
    double sum = 0.0;
    for (std::size_t i = begin; i < end; ++i) {
        sum += double(samples[i]) * samples[i];
    }
    return end > begin ? std::sqrt(sum / double(end - begin)) : 0.0;
}

} // namespace

std::optional<sweep::Curve> ImpedanceSweptSoFar(const Request& request, const Recording& soFar,
                                                const Through& calibration) {
    const Stimulus stimulus = MakeStimulus(request.stimulus);
    const StimulusSettings& settings = stimulus.settings;
    const std::size_t total = stimulus.samples.size();
    const std::size_t recorded = std::min(soFar.left.size(), soFar.right.size());
    if (soFar.sampleRate != settings.sampleRate) {
        throw MeasureError(MeasureProblem::BadRecording, Input::None, "another sample rate");
    }
    if (recorded <= stimulus.lead || recorded > total) {
        return std::nullopt;
    }
    // Until input L rises above its own noise, the correlation finds no latency.
    const double noise = Rms(soFar.left, 0, stimulus.lead);
    const double signal = Rms(soFar.left, stimulus.lead, recorded);
    if (!(signal > 0) ||
        20 * std::log10(signal / std::max(noise, 1e-12)) < MinimumSignalToNoiseDb) {
        return std::nullopt;
    }

    // The inputs as long as the whole recording, so that the spectra have the whole
    // recording's bins; what is not recorded yet is silence.
    std::vector<double> left(total, 0.0), right(total, 0.0);
    std::copy_n(soFar.left.begin(), recorded, left.begin());
    std::copy_n(soFar.right.begin(), recorded, right.begin());
    const std::size_t latency = SweepLatency(left, stimulus);

    double top = settings.to;
    if (recorded < total) {
        // The sweep's frequency rises by the same ratio in equal times.
        const double rate = settings.sampleRate;
        const double octaves = std::log2(stimulus.sweepTo / stimulus.sweepFrom);
        const double secondsPerOctave = double(stimulus.sweepLength) / rate / octaves;
        const auto fade = std::size_t(std::lround(FadeOctaves * secondsPerOctave * rate));
        const std::size_t arrived = stimulus.lead + latency;
        if (recorded < arrived + fade) {
            return std::nullopt;
        }
        for (std::size_t i = 0; i < fade; ++i) {
            const double gain = 0.5 - 0.5 * std::cos(std::numbers::pi * double(i) / double(fade));
            left[recorded - 1 - i] *= gain;
            right[recorded - 1 - i] *= gain;
        }
        const double sweptSeconds = double(recorded - fade - arrived) / rate - MarginSeconds;
        top = std::min(top, stimulus.sweepFrom *
                                std::exp2(sweptSeconds / secondsPerOctave - MarginOctaves));
    }

    Transfer transfer;
    for (const double f : LogGrid(settings.from, settings.to, request.grid.pointsPerOctave)) {
        if (f <= top) {
            transfer.frequency.push_back(f);
        }
    }
    if (transfer.frequency.empty()) {
        return std::nullopt;
    }
    transfer.ratio = SmoothedRatio(left, right, settings.sampleRate, transfer.frequency,
                                   request.grid.smoothingOctaves);
    return ImpedanceFromTransfer(Calibrated(transfer, settings.sampleRate, calibration),
                                 request.rref);
}

} // namespace vufelor::measure
