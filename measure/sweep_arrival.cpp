/*
 * Walks along the band in short blocks, finds the complex gain from the played sweep to the
 * recorded one in each, and throws at the first block whose gain departs too far from its
 * predecessor's. Analytic makes both signals complex beforehand, so that one product per sample
 * carries magnitude and phase. The latency must be known by then, because it pairs the samples.
 */
#include "measure/sweep_arrival.h"

#include "calc/number_text.h"
#include "measure/fft.h"
#include "measure/measure_error.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace vufelor::measure {
namespace {

// The analytic signal x + i·H{x} of n samples (n at least as long as the signal).
std::vector<std::complex<double>> Analytic(const std::vector<double>& samples, std::size_t n) {
    std::vector<std::complex<double>> bins = RealSpectrum(samples, n);
    // A real signal's constant term and, for even n, its last bin are real; turned by -i they
    // would be imaginary, so they are dropped.
    bins.front() = 0.0;
    bins.back() = 0.0;
    for (std::complex<double>& bin : bins) {
        // A quarter turn back at each positive frequency makes a cosine a sine, which is the
        // Hilbert transform.
        bin *= std::complex<double>(0.0, -1.0);
    }
    const std::vector<double> hilbert = InverseRealSpectrum(bins, n);
    std::vector<std::complex<double>> analytic(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        analytic[i] = {samples[i], hilbert[i]};
    }
    return analytic;
}

} // namespace

void CheckSweepArrived(const std::vector<double>& left, const Stimulus& stimulus,
                       std::size_t latency) {
    const StimulusSettings& settings = stimulus.settings;
    const double rate = settings.sampleRate;
    const std::vector<double> played(stimulus.samples.begin(), stimulus.samples.end());
    const std::size_t n = FastLength(std::max(left.size(), played.size()));
    const std::vector<std::complex<double>> recorded = Analytic(left, n),
                                            sent = Analytic(played, n);

    // Where in the stimulus the sweep passes the band's ends.
    const double octaves = std::log2(stimulus.sweepTo / stimulus.sweepFrom);
    // With the default settings 10 Hz lies half an octave into 11.61 octaves, near sample 4800 +
    // 6202 = 11002.
    const auto at = [&](double f) {
        return double(stimulus.lead) +
               double(stimulus.sweepLength) * std::log2(f / stimulus.sweepFrom) / octaves;
    };
    const auto frequencyAt = [&](double sample) {
        return stimulus.sweepFrom *
               std::exp2((sample - double(stimulus.lead)) / double(stimulus.sweepLength) * octaves);
    };
    const auto block =
        std::max<std::size_t>(16, std::size_t(std::lround(ArrivalBlockSeconds * rate)));
    const auto first = std::size_t(std::max(0.0, std::floor(at(settings.from))));
    const auto last = std::min(std::size_t(std::ceil(at(settings.to))), played.size());
    // The sweep's level at full amplitude, per sample: the fades (beyond the band, or inside it
    // where the band reaches the top of the sweep) hold too little to tell the gain.
    const double full = std::pow(10.0, settings.levelDbfs / 10);

    std::complex<double> previous = 0.0;
    bool havePrevious = false;
    for (std::size_t begin = first; begin + block <= last; begin += block) {
        // Keeps i + latency inside the recording; blocks beyond its end are not judged.
        if (begin + block + latency > left.size()) {
            break;
        }
        std::complex<double> cross = 0.0;
        double power = 0.0;
        for (std::size_t i = begin; i < begin + block; ++i) {
            cross += recorded[i + latency] * std::conj(sent[i]);
            power += std::norm(sent[i]);
        }
        // An analytic sine's squared magnitude is its amplitude squared, so a quarter means half
        // amplitude, the middle of a fade. Forgetting the previous gain avoids comparing blocks
        // across the skipped one.
        if (power < 0.25 * full * double(block)) {
            havePrevious = false;
            continue;
        }
        // The least-squares gain: the one factor that brings the sent block nearest to the
        // recorded block.
        const std::complex<double> gain = cross / power;
        if (havePrevious) {
            const double scale = std::max(std::abs(gain), std::abs(previous));
            // A fall from 1.0 to 0.85 moves 0.15, over the 0.1 allowed, and throws. The negated
            // test throws on NaN too, while two gains of zero pass.
            if (!(std::abs(gain - previous) <= ArrivalTolerance * scale)) {
                throw MeasureError(MeasureProblem::Dropout, Input::Left,
                                   calc::ExactText(std::round(frequencyAt(double(begin)))));
            }
        }
        previous = gain;
        havePrevious = true;
    }
}

} // namespace vufelor::measure
