#pragma once

#include "measure/recording.h"
#include "measure/stimulus.h"

#include <complex>
#include <cstddef>
#include <vector>

namespace vufelor::measure {

// The ratio of the two inputs, H = V_R / V_L, on a logarithmic frequency grid.
struct Transfer {
    std::vector<double> frequency; // Hz, rising
    std::vector<std::complex<double>> ratio;
};

// How the ratio is put on the grid: so many points per octave, each from the bins in a band of
// that fraction of an octave around it (the spectra taken as straight lines between their bins,
// so that the band stays centred): the parabola in frequency that best turns input L's spectrum
// into input R's over the band, at the band's centre, which leaves a resonance's height alone.
// Where the band holds few bins, the ratio of the two inputs' spectra at the frequency itself.
struct GridSettings {
    int pointsPerOctave = 48;
    double smoothingOctaves = 1.0 / 48;
};

// What the recording of a stimulus gives: the ratio of its inputs, and the levels and latency it
// was recorded at, for the front ends to show.
struct RecordedTransfer {
    Transfer transfer;
    std::size_t latency = 0;               // samples from playing to recording
    double peakDbfs[2] = {-200.0, -200.0}; // L, R
    double signalToNoiseDb[2] = {0.0, 0.0};
};

// Full scale as a recording sees it: samples at or beyond this are taken as clipped.
inline constexpr double ClipLevel = 0.999;
// How far the sweep must rise above each input's noise before the sweep.
inline constexpr double MinimumSignalToNoiseDb = 20.0;
// Below this the input is taken as silent, however quiet its noise.
inline constexpr double MinimumSignalDbfs = -100.0;
// An input whose sweep rises less than this over its noise has nothing of the sweep: a dead
// input, a cable to look at; between this and MinimumSignalToNoiseDb the level is too low.
inline constexpr double DeadInputDb = 6.0;
// What an input's signal-to-noise ratio is given as when its lead holds (next to) no noise at
// all: a digital loop, or a card that mutes its input until the sweep arrives.
inline constexpr double NoNoiseDb = 150.0;

// Checks the recording of this stimulus and gives the ratio over the stimulus' band. Throws
// MeasureError: Clipping, NoSignal or LowLevel naming the input, Latency when the sweep does not
// arrive with time to settle before the recording ends, BadRecording when the recording's rate
// or length does not match the stimulus. Whether the sweep arrived whole is Evaluate's to check.
RecordedTransfer AnalyseRecording(const Recording& recording, const Stimulus& stimulus,
                                  const GridSettings& grid = {});

// The stimulus' delay in the recording of input L: the peak of their cross-correlation, at a
// lag of zero or more samples.
std::size_t SweepLatency(const std::vector<double>& left, const Stimulus& stimulus);

// The ratio right / left at each frequency, smoothed as GridSettings says, from the two inputs'
// spectra (transforms as long as the inputs). Throws MeasureError(NoSignal, Left) where input L
// holds nothing.
std::vector<std::complex<double>> SmoothedRatio(const std::vector<double>& left,
                                                const std::vector<double>& right, double sampleRate,
                                                const std::vector<double>& frequencies,
                                                double smoothingOctaves);

// The grid's frequencies from..to, both ends included.
std::vector<double> LogGrid(double from, double to, int pointsPerOctave);

} // namespace vufelor::measure
