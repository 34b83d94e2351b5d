#pragma once

#include "measure/recording.h"
#include "measure/stimulus.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vufelor::measure::audio {

// A device of the system's audio library, as the user picks it by name.
struct Device {
    std::string name;
    int inputs = 0, outputs = 0; // channels
    double defaultSampleRate = 0.0;
    bool defaultInput = false, defaultOutput = false;
};

// Every device the audio library offers. Throws MeasureError(Audio) when it cannot start.
std::vector<Device> ListDevices();

// The names that PlayAndRecord can measure with: the devices with two inputs and two outputs,
// or on Windows each input with two channels paired with each such output ("INPUT|OUTPUT");
// the system's default first. Throws as ListDevices does.
std::vector<std::string> MeasuringDevices();

// The whole name of the device that PlayAndRecord would measure with when given this one (the
// system's default for an empty name, the one device a part names): the name a measurement and
// its calibration are kept under, so that every front end calls a card alike. Throws as
// PlayAndRecord does when there is no such device.
std::string DeviceName(const std::string& device);

// Plays the stimulus on the device's first two outputs and records its first two inputs, frame
// for frame from the same moment, so the recording is as long as the stimulus. An empty name is
// the system's default device; otherwise the name must equal a device's or be part of exactly
// one's. On Windows, where a card's inputs and outputs are devices of their own (WASAPI's), the
// name picks an input and an output: a part that both names share, or "INPUT|OUTPUT". progress
// gets the fraction done about twenty times a second on the calling thread and returns false to
// stop. soFar, when given, is called after each call of progress with the
// recording as it stands and how many of its frames are recorded: only those may be read, and
// only during the call. Throws MeasureError: Audio (no such device, or the library refuses),
// DeviceLost (the device stops delivering in the middle), Cancelled, Dropout (the library
// flagged samples lost or made up once the sweep had begun: detail the flags and when).
Recording PlayAndRecord(const std::string& device, const Stimulus& stimulus,
                        const std::function<bool(double)>& progress,
                        const std::function<void(const Recording&, std::size_t)>& soFar = {});

// Listens to the device's first two inputs until destroyed, for a level meter.
class LevelMeter {
public:
    // Throws as PlayAndRecord does.
    LevelMeter(const std::string& device, double sampleRate);
    ~LevelMeter();
    LevelMeter(const LevelMeter&) = delete;
    LevelMeter& operator=(const LevelMeter&) = delete;

    // The peak of each input (L, R; full scale 1) since the last call.
    std::pair<double, double> takePeaks();
    // False once the device has stopped delivering.
    bool running() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace vufelor::measure::audio
