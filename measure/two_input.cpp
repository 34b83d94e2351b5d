#include "measure/two_input.h"

#include "measure/fft.h"
#include "measure/measure_error.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

namespace vufelor::measure {
namespace {

double Decibels(double ratio) {
    return ratio > 0 ? 20 * std::log10(ratio) : -200.0;
}

double Rms(const std::vector<float>& samples, std::size_t begin, std::size_t end) {
    double sum = 0.0;
    for (std::size_t i = begin; i < end; ++i) {
        sum += double(samples[i]) * samples[i];
    }
    return end > begin ? std::sqrt(sum / double(end - begin)) : 0.0;
}

double Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (const float sample : samples) {
        peak = std::max(peak, std::abs(sample));
    }
    return peak;
}

// The spectrum between bins taken as the straight line through them, summed over the band
// [low, high] (in bins): bin i's weight is the integral of its triangle, 1 at i and 0 at i ± 1,
// over the band. The band's sum is then centred on its frequency however few bins it holds,
// and a band narrower than a bin becomes the interpolation between the two bins around it.
double BandWeight(double low, double high, double i) {
    double weight = 0.0;
    if (const double a = std::max(low, i - 1), b = std::min(high, i); b > a) {
        weight += ((b - (i - 1)) * (b - (i - 1)) - (a - (i - 1)) * (a - (i - 1))) / 2;
    }
    if (const double a = std::max(low, i), b = std::min(high, i + 1); b > a) {
        weight += ((i + 1 - a) * (i + 1 - a) - (i + 1 - b) * (i + 1 - b)) / 2;
    }
    return weight;
}

// A band narrower than this many bins is no average worth having: the ratio is taken at the
// frequency itself instead.
constexpr double MinimumBinsToSmooth = 8;

// Both inputs' transforms at one frequency (in cycles per sample), summed directly: the exact
// spectrum of the recordings there, where the bins around it would only be interpolated, which
// flattens a sharp resonance.
std::pair<std::complex<double>, std::complex<double>>
SpectraAt(const std::vector<double>& left, const std::vector<double>& right, double cycles) {
    std::complex<double> sumLeft = 0.0, sumRight = 0.0;
    const double omega = -2 * std::numbers::pi * cycles;
    const std::complex<double> step = std::polar(1.0, omega);
    std::complex<double> turn = 1.0;
    for (std::size_t i = 0; i < left.size(); ++i) {
        // The rotation is restarted now and then, so that rounding cannot pile up.
        if (i % 4096 == 0) {
            turn = std::polar(1.0, omega * double(i));
        }
        sumLeft += left[i] * turn;
        sumRight += right[i] * turn;
        turn *= step;
    }
    return {sumLeft, sumRight};
}

// The ratio at bin centre (a fraction) from the bins in [low, high]: the parabola H(x) that
// makes H·L nearest to R over the band, each bin weighted as BandWeight says, taken at the
// centre. An average over the band (the cross spectrum over the power) lowers a peak by its
// curvature times the band's spread; the parabola follows the curvature, so a resonance keeps
// its height, and still averages away the noise of the band's bins.
std::complex<double> QuadraticInBand(const std::vector<std::complex<double>>& l,
                                     const std::vector<std::complex<double>>& r, double low,
                                     double high, double centre) {
    const auto first = std::size_t(std::floor(low));
    const auto last = std::min(l.size() - 1, std::size_t(std::ceil(high)));
    const double scale = 2 / (high - low);
    double moment[5] = {};
    std::complex<double> cross[3] = {};
    for (std::size_t i = first; i <= last; ++i) {
        const double weight = BandWeight(low, high, double(i));
        if (!(weight > 0)) {
            continue;
        }
        const double x = (double(i) - centre) * scale;
        const double power = weight * std::norm(l[i]);
        const std::complex<double> c = weight * r[i] * std::conj(l[i]);
        double xm = 1.0;
        for (int m = 0; m < 5; ++m) {
            moment[m] += power * xm;
            if (m < 3) {
                cross[m] += c * xm;
            }
            xm *= x;
        }
    }
    // Cramer's rule for the constant term of the 3×3 normal equations.
    const auto det = [](double a, double b, double c, double d, double e, double f, double g,
                        double h, double k) {
        return a * (e * k - f * h) - b * (d * k - f * g) + c * (d * h - e * g);
    };
    const double* M = moment;
    const double whole = det(M[0], M[1], M[2], M[1], M[2], M[3], M[2], M[3], M[4]);
    if (!(moment[0] > 0)) {
        throw MeasureError(MeasureProblem::NoSignal, Input::Left);
    }
    if (!(std::abs(whole) > 1e-12 * moment[0] * moment[2] * moment[4])) {
        return cross[0] / moment[0]; // the bins do not tell a parabola: their average
    }
    const double a11 = M[2] * M[4] - M[3] * M[3];
    const double a12 = -(M[1] * M[4] - M[2] * M[3]);
    const double a13 = M[1] * M[3] - M[2] * M[2];
    return (a11 * cross[0] + a12 * cross[1] + a13 * cross[2]) / whole;
}

} // namespace

std::vector<double> LogGrid(double from, double to, int pointsPerOctave) {
    const double octaves = std::log2(to / from);
    const int steps = std::max(1, int(std::ceil(octaves * pointsPerOctave - 1e-9)));
    std::vector<double> grid(std::size_t(steps) + 1);
    for (int i = 0; i <= steps; ++i) {
        grid[std::size_t(i)] = from * std::exp2(octaves * i / steps);
    }
    grid.back() = to;
    return grid;
}

std::size_t SweepLatency(const std::vector<double>& left, const Stimulus& stimulus) {
    const std::size_t n = FastLength(left.size() + stimulus.samples.size());
    const std::vector<double> played(stimulus.samples.begin(), stimulus.samples.end());
    std::vector<std::complex<double>> product = RealSpectrum(left, n);
    const std::vector<std::complex<double>> reference = RealSpectrum(played, n);
    for (std::size_t i = 0; i < product.size(); ++i) {
        product[i] *= std::conj(reference[i]);
    }
    const std::vector<double> correlation = InverseRealSpectrum(product, n);
    // Only non-negative lags: nothing is recorded before it is played.
    std::size_t best = 0;
    for (std::size_t lag = 0; lag < left.size(); ++lag) {
        if (std::abs(correlation[lag]) > std::abs(correlation[best])) {
            best = lag;
        }
    }
    return best;
}

std::vector<std::complex<double>> SmoothedRatio(const std::vector<double>& left,
                                                const std::vector<double>& right, double sampleRate,
                                                const std::vector<double>& frequencies,
                                                double smoothingOctaves) {
    const std::size_t n = FastLength(left.size());
    const std::vector<std::complex<double>> l = RealSpectrum(left, n);
    const std::vector<std::complex<double>> r = RealSpectrum(right, n);
    const double binWidth = sampleRate / double(n);
    std::vector<std::complex<double>> ratio;
    ratio.reserve(frequencies.size());
    const double halfBand = std::exp2(smoothingOctaves / 2);
    const double lastBin = double(l.size() - 1);
    for (const double f : frequencies) {
        const double low = std::clamp(f / halfBand / binWidth, 0.0, lastBin);
        const double high = std::clamp(f * halfBand / binWidth, 0.0, lastBin);
        std::complex<double> h;
        if (high - low < MinimumBinsToSmooth) {
            const auto [atLeft, atRight] = SpectraAt(left, right, f / sampleRate);
            if (!(std::norm(atLeft) > 0)) {
                throw MeasureError(MeasureProblem::NoSignal, Input::Left);
            }
            h = atRight / atLeft;
        } else {
            h = QuadraticInBand(l, r, low, high, f / binWidth);
        }
        ratio.push_back(h);
    }
    return ratio;
}

RecordedTransfer AnalyseRecording(const Recording& recording, const Stimulus& stimulus,
                                  const GridSettings& grid) {
    const StimulusSettings& settings = stimulus.settings;
    if (recording.sampleRate != settings.sampleRate) {
        throw MeasureError(MeasureProblem::BadRecording, Input::None,
                           "recorded at " + std::to_string(std::lround(recording.sampleRate)) +
                               " Hz, played at " +
                               std::to_string(std::lround(settings.sampleRate)) + " Hz");
    }
    if (recording.left.size() != recording.right.size() ||
        recording.left.size() < stimulus.samples.size()) {
        throw MeasureError(MeasureProblem::BadRecording, Input::None,
                           "shorter than what was played");
    }
    if (!(grid.pointsPerOctave >= 1 && grid.pointsPerOctave <= 1000 && grid.smoothingOctaves > 0 &&
          grid.smoothingOctaves <= 1)) {
        throw MeasureError(MeasureProblem::BadRecording, Input::None, "unusable grid settings");
    }

    RecordedTransfer analysis;
    const std::vector<float>* inputs[2] = {&recording.left, &recording.right};
    const Input names[2] = {Input::Left, Input::Right};
    for (int c = 0; c < 2; ++c) {
        for (const float sample : *inputs[c]) {
            if (!std::isfinite(sample)) {
                throw MeasureError(MeasureProblem::BadRecording, Input::None,
                                   "samples that are not numbers");
            }
        }
        const double peak = Peak(*inputs[c]);
        analysis.peakDbfs[c] = Decibels(peak);
        if (peak >= ClipLevel) {
            throw MeasureError(MeasureProblem::Clipping, names[c]);
        }
    }
    // Nothing played can have arrived during the lead.
    for (int c = 0; c < 2; ++c) {
        const std::vector<float>& input = *inputs[c];
        const double noise = Rms(input, 0, stimulus.lead);
        const double signal = Rms(input, stimulus.lead, input.size());
        analysis.signalToNoiseDb[c] =
            noise > 0 ? std::min(Decibels(signal / noise), NoNoiseDb) : NoNoiseDb;
        const InputLevel level{analysis.peakDbfs[c], analysis.signalToNoiseDb[c]};
        if (Decibels(signal) < MinimumSignalDbfs || level.signalToNoiseDb < DeadInputDb) {
            throw MeasureError(MeasureProblem::NoSignal, names[c], level);
        }
        if (level.signalToNoiseDb < MinimumSignalToNoiseDb) {
            throw MeasureError(MeasureProblem::LowLevel, names[c], level);
        }
    }

    const std::vector<double> left(recording.left.begin(), recording.left.end());
    const std::vector<double> right(recording.right.begin(), recording.right.end());
    analysis.latency = SweepLatency(left, stimulus);
    const auto decay = std::size_t(std::lround(MinimumDecaySeconds * settings.sampleRate));
    if (stimulus.lead + stimulus.sweepLength + analysis.latency + decay > left.size()) {
        const double milliseconds = 1000.0 * double(analysis.latency) / settings.sampleRate;
        throw MeasureError(MeasureProblem::Latency, Input::None,
                           std::to_string(std::lround(milliseconds)));
    }

    // Both inputs whole: each is the same played signal through its own path, so the ratio of
    // their spectra is the ratio of the paths, whatever the delay and the sweep's spectrum.
    Transfer& transfer = analysis.transfer;
    transfer.frequency = LogGrid(settings.from, settings.to, grid.pointsPerOctave);
    transfer.ratio =
        SmoothedRatio(left, right, settings.sampleRate, transfer.frequency, grid.smoothingOctaves);
    return analysis;
}

} // namespace vufelor::measure
