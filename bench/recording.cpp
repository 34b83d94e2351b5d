// Processing one recording: a 5 s two-channel recording at 48 kHz through the checks, the
// latency, the ratio of the inputs and the smoothing onto the log grid, timed over rounds.
// Writes what recording_scipy.py needs to do the same with numpy and scipy:
//
//   bench_recording FOLDER [ROUNDS]
#include "measure/stimulus.h"
#include "measure/two_input.h"
#include "measure/wav_file.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

using namespace vufelor::measure;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: bench_recording FOLDER [ROUNDS]\n", stderr);
        return 2;
    }
    const std::string folder = argv[1];
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 21;

    StimulusSettings settings;
    settings.sweepSeconds = 4.4; // with the lead and the tail, 5 s
    const Stimulus stimulus = MakeStimulus(settings);
    // Input L: the sweep 101 samples late; input R: L through a one-pole low-pass at 1 kHz,
    // at half the level.
    Recording recording;
    recording.sampleRate = settings.sampleRate;
    const double pole = std::exp(-2 * std::numbers::pi * 1000 / settings.sampleRate);
    double state = 0;
    for (std::size_t i = 0; i < stimulus.samples.size(); ++i) {
        const float left = i >= 101 ? stimulus.samples[i - 101] : 0.0f;
        state = (1 - pole) * left + pole * state;
        recording.left.push_back(left);
        recording.right.push_back(float(0.5 * state) + 1e-6f * float(i % 7));
    }
    std::ofstream(folder + "/recording.wav", std::ios::binary) << WavBytes(recording, 32);
    Recording played{settings.sampleRate, stimulus.samples, stimulus.samples};
    std::ofstream(folder + "/stimulus.wav", std::ios::binary) << WavBytes(played, 32);

    std::vector<double> seconds;
    RecordedTransfer analysis;
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        analysis = AnalyseRecording(recording, stimulus);
        seconds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(seconds.begin(), seconds.end());
    std::ofstream result(folder + "/result.txt");
    result.precision(17);
    for (std::size_t i = 0; i < analysis.transfer.frequency.size(); ++i) {
        result << analysis.transfer.frequency[i] << ' ' << analysis.transfer.ratio[i].real() << ' '
               << analysis.transfer.ratio[i].imag() << '\n';
    }
    std::ofstream(folder + "/time.txt")
        << seconds[seconds.size() / 2] << ' ' << stimulus.lead << ' ' << analysis.latency << '\n';
    std::printf("vufelor: %.2f ms per recording (median of %d), latency %zu samples\n",
                1000 * seconds[seconds.size() / 2], rounds, analysis.latency);
    return 0;
}
