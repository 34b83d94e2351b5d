// Any bytes as what the measurement reads from files: a two-channel WAV recording (first byte
// even) or the session's through calibration (odd). A recording either fails with
// MeasureError(BadRecording) or has two channels of one length at a plausible rate; a short
// one then goes through the whole analysis against a sweep at its rate, which either refuses
// with a MeasureError or gives a finite ratio on a rising grid. A calibration either fails with
// MeasureError(CalibrationMismatch) or has rising positive frequencies, finite ratios, and
// reads back the same from its own text. Anything else thrown is a finding.

#include "property.h"

#include "measure/calibration.h"
#include "measure/measure_error.h"
#include "measure/two_input.h"
#include "measure/wav_file.h"

#include <cmath>
#include <cstdint>
#include <string_view>

using namespace vufelor::measure;

namespace {

void Recorded(std::string_view bytes) {
    Recording recording;
    try {
        recording = ReadWav(bytes);
    } catch (const MeasureError& error) {
        FUZZ_REQUIRE(error.problem() == MeasureProblem::BadRecording);
        return;
    }
    FUZZ_REQUIRE(recording.left.size() == recording.right.size());
    FUZZ_REQUIRE(recording.sampleRate >= 1000 && recording.sampleRate <= 1000000);
    // The analysis of anything longer costs more than a fuzzing run can spend on one input.
    if (recording.left.size() > 40000 || recording.sampleRate < 8000 ||
        recording.sampleRate > 384000) {
        return;
    }
    StimulusSettings settings;
    settings.sampleRate = recording.sampleRate;
    settings.from = 20;
    settings.to = std::min(20000.0, 0.45 * recording.sampleRate);
    settings.sweepSeconds = 0.2;
    settings.leadSeconds = 0.02;
    settings.tailSeconds = 0.1;
    try {
        const RecordedTransfer analysis = AnalyseRecording(recording, MakeStimulus(settings));
        const Transfer& t = analysis.transfer;
        FUZZ_REQUIRE(t.frequency.size() == t.ratio.size() && !t.frequency.empty());
        for (std::size_t i = 0; i < t.frequency.size(); ++i) {
            FUZZ_REQUIRE(std::isfinite(t.ratio[i].real()) && std::isfinite(t.ratio[i].imag()));
            FUZZ_REQUIRE(i == 0 || t.frequency[i] > t.frequency[i - 1]);
        }
    } catch (const MeasureError&) {
    }
}

void Calibration(std::string_view bytes) {
    Through through;
    try {
        through = ReadThrough(bytes);
    } catch (const MeasureError& error) {
        FUZZ_REQUIRE(error.problem() == MeasureProblem::CalibrationMismatch);
        return;
    }
    const Transfer& t = through.transfer;
    FUZZ_REQUIRE(t.frequency.size() == t.ratio.size() && t.frequency.size() >= 2);
    for (std::size_t i = 0; i < t.frequency.size(); ++i) {
        FUZZ_REQUIRE(std::isfinite(t.frequency[i]) && t.frequency[i] > 0);
        FUZZ_REQUIRE(std::isfinite(t.ratio[i].real()) && std::isfinite(t.ratio[i].imag()));
        FUZZ_REQUIRE(i == 0 || t.frequency[i] > t.frequency[i - 1]);
    }
    // A device name with a line break in it would not survive its own text.
    if (through.device.find('\r') != std::string::npos) {
        return;
    }
    const Through again = ReadThrough(ThroughText(through));
    FUZZ_REQUIRE(again.sampleRate == through.sampleRate && again.device == through.device);
    FUZZ_REQUIRE(again.transfer.frequency == t.frequency && again.transfer.ratio == t.ratio);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] % 2 == 0) {
        Recorded(bytes);
    } else {
        Calibration(bytes);
    }
    return 0;
}
