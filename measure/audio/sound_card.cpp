#include "measure/audio/sound_card.h"

#include "calc/number_text.h"
#include "measure/measure_error.h"

#include <portaudio.h>
#ifdef __linux__
#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <utility>

namespace vufelor::measure::audio {
namespace {

// The stream's buffers come and go this often; a device that delivers nothing for this long
// has gone.
constexpr auto Poll = std::chrono::milliseconds(50);
constexpr auto Silence = std::chrono::seconds(3);

MeasureError AudioError(PaError error, const std::string& doing) {
    return MeasureError(MeasureProblem::Audio, Input::None, doing + ": " + Pa_GetErrorText(error));
}

#ifdef __linux__
// ALSA reports every configuration it probes and does not find (cards that are not there) on
// standard error; PortAudio's own errors say what matters.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}
#endif

// Standard error shut for as long as one is held. PortAudio prints its own checks that fail
// ("Expression '...' failed in ...") there, and probing JACK, which is seldom running, prints
// its failure to connect; neither offers a way to stop it (the library that the systems ship
// does not export PortAudio's hook for its messages). The errors it returns say what matters,
// and we word those. Only around calls made on the calling thread: the stream's own thread
// may still print, which a measurement's progress on standard error must not lose.
class QuietStandardError {
public:
    QuietStandardError() {
#ifdef __linux__
        kept_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (kept_ >= 0 && null >= 0) {
            std::fflush(stderr);
            dup2(null, STDERR_FILENO);
        }
        if (null >= 0) {
            close(null);
        }
#endif
    }
    ~QuietStandardError() {
#ifdef __linux__
        if (kept_ >= 0) {
            dup2(kept_, STDERR_FILENO);
            close(kept_);
        }
#endif
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int kept_ = -1;
};

// PortAudio's library, started for as long as one is held (it counts its own starts).
class Library {
public:
    Library() {
#ifdef __linux__
        snd_lib_error_set_handler(QuietAlsa);
#endif
        const PaError error = [] {
            const QuietStandardError quiet;
            return Pa_Initialize();
        }();
        if (error != paNoError) {
            throw AudioError(error, "cannot start the audio library");
        }
    }
    ~Library() {
        Pa_Terminate();
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
};

// Whether the user is offered the device. Windows gives every endpoint twice, through WASAPI
// under its full name and through MME cut to 31 characters: WASAPI's alone are offered there.
bool Offered(PaDeviceIndex index) {
#ifdef _WIN32
    const PaHostApiIndex wasapi = Pa_HostApiTypeIdToHostApiIndex(paWASAPI);
    return wasapi < 0 || Pa_GetDeviceInfo(index)->hostApi == wasapi;
#else
    (void)index;
    return true;
#endif
}

PaDeviceIndex DefaultDevice(bool input) {
#ifdef _WIN32
    if (const PaHostApiIndex wasapi = Pa_HostApiTypeIdToHostApiIndex(paWASAPI); wasapi >= 0) {
        const PaHostApiInfo* info = Pa_GetHostApiInfo(wasapi);
        return input ? info->defaultInputDevice : info->defaultOutputDevice;
    }
#endif
    return input ? Pa_GetDefaultInputDevice() : Pa_GetDefaultOutputDevice();
}

Device Describe(PaDeviceIndex index) {
    const PaDeviceInfo* info = Pa_GetDeviceInfo(index);
    Device device;
    device.name = info->name ? info->name : "";
    device.inputs = info->maxInputChannels;
    device.outputs = info->maxOutputChannels;
    device.defaultSampleRate = info->defaultSampleRate;
    device.defaultInput = index == DefaultDevice(true);
    device.defaultOutput = index == DefaultDevice(false);
    return device;
}

// The offered device by name, exact or a unique part, that has the channels asked for.
PaDeviceIndex Match(const std::string& name, int inputs, int outputs) {
    PaDeviceIndex exact = paNoDevice, partial = paNoDevice;
    int partials = 0;
    for (PaDeviceIndex i = 0; i < Pa_GetDeviceCount(); ++i) {
        if (!Offered(i)) {
            continue;
        }
        const Device device = Describe(i);
        if (device.inputs < inputs || device.outputs < outputs) {
            continue;
        }
        if (device.name == name) {
            exact = i;
        } else if (device.name.find(name) != std::string::npos) {
            partial = i;
            ++partials;
        }
    }
    if (exact != paNoDevice) {
        return exact;
    }
    if (partials == 1) {
        return partial;
    }
    throw MeasureError(MeasureProblem::Audio, Input::None,
                       (partials > 1 ? "more than one device matches '" : "no device '") + name +
                           "' with " + std::to_string(inputs) + " inputs and " +
                           std::to_string(outputs) + " outputs");
}

// What records (and, when playing, what plays): one device that does both on Linux, as ALSA
// offers a card. Windows offers a card's inputs and outputs as endpoints of their own, so there
// the name picks one of each: a part that both names share, or "INPUT|OUTPUT".
struct Endpoints {
    PaDeviceIndex in = paNoDevice, out = paNoDevice;
};

Endpoints Find(const std::string& name, bool playing) {
    if (name.empty()) {
        const PaDeviceIndex in = DefaultDevice(true), out = DefaultDevice(false);
        if (in == paNoDevice || (playing && out == paNoDevice)) {
            throw MeasureError(MeasureProblem::Audio, Input::None, "no default audio device");
        }
#ifndef _WIN32
        if (playing && in != out) {
            throw MeasureError(MeasureProblem::Audio, Input::None,
                               "the default input and output are different devices: name one "
                               "that does both");
        }
#endif
        return {in, playing ? out : paNoDevice};
    }
#ifdef _WIN32
    const std::size_t bar = name.find('|');
    const std::string in = name.substr(0, bar);
    const std::string out = bar == std::string::npos ? name : name.substr(bar + 1);
    return {Match(in, 2, 0), playing ? Match(out, 0, 2) : paNoDevice};
#else
    const PaDeviceIndex both = Match(name, 2, playing ? 2 : 0);
    return {both, playing ? both : paNoDevice};
#endif
}

PaStreamParameters Parameters(PaDeviceIndex device, int channels, bool input) {
    PaStreamParameters parameters{};
    parameters.device = device;
    parameters.channelCount = channels;
    parameters.sampleFormat = paFloat32;
    const PaDeviceInfo* info = Pa_GetDeviceInfo(device);
    parameters.suggestedLatency =
        input ? info->defaultHighInputLatency : info->defaultHighOutputLatency;
    return parameters;
}

class Stream {
public:
    Stream(const PaStreamParameters* in, const PaStreamParameters* out, double rate,
           PaStreamCallback* callback, void* context) {
        const QuietStandardError quiet;
        if (const PaError error =
                Pa_OpenStream(&stream_, in, out, rate, paFramesPerBufferUnspecified, paClipOff,
                              callback, context);
            error != paNoError) {
            throw AudioError(error, "cannot open the device");
        }
        if (const PaError error = Pa_StartStream(stream_); error != paNoError) {
            Pa_CloseStream(stream_);
            throw AudioError(error, "cannot start the device");
        }
    }
    ~Stream() {
        const QuietStandardError quiet;
        Pa_AbortStream(stream_);
        Pa_CloseStream(stream_);
    }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    PaStream* get() const { return stream_; }

private:
    PaStream* stream_ = nullptr;
};

// The flags with which PortAudio says that samples were lost or made up: input missing (its
// zeros recorded) or overrun (samples dropped), output late (silence played) or overrun.
// paPrimingOutput is none of them: it marks the buffers that fill the output before it starts.
constexpr PaStreamCallbackFlags Dropouts =
    paInputUnderflow | paInputOverflow | paOutputUnderflow | paOutputOverflow;

std::string DropoutNames(PaStreamCallbackFlags flags) {
    std::string names;
    for (const auto& [flag, name] : {std::pair{paInputUnderflow, "input underflow"},
                                     std::pair{paInputOverflow, "input overflow"},
                                     std::pair{paOutputUnderflow, "output underflow"},
                                     std::pair{paOutputOverflow, "output overflow"}}) {
        if (flags & flag) {
            names += (names.empty() ? "" : ", ") + std::string(name);
        }
    }
    return names;
}

struct Duplex {
    const std::vector<float>* played = nullptr;
    Recording* recording = nullptr;
    // Before the sweep is played a dropout only moves the latency, which is measured anyway.
    std::size_t sweepStart = 0;
    std::atomic<std::size_t> position{0};
    std::atomic<PaStreamCallbackFlags> dropouts{0};
    std::atomic<std::size_t> firstDropout{0}; // the frame, once dropouts is set
};

int DuplexCallback(const void* input, void* output, unsigned long frames,
                   const PaStreamCallbackTimeInfo*, PaStreamCallbackFlags flags, void* context) {
    auto& duplex = *static_cast<Duplex*>(context);
    const std::size_t total = duplex.played->size();
    const std::size_t start = duplex.position.load(std::memory_order_relaxed);
    if ((flags & Dropouts) && start + frames > duplex.sweepStart && start < total) {
        if (duplex.dropouts.load(std::memory_order_relaxed) == 0) {
            duplex.firstDropout.store(start, std::memory_order_relaxed);
        }
        duplex.dropouts.fetch_or(flags & Dropouts, std::memory_order_relaxed);
    }
    const auto in = static_cast<const float*>(input);
    const auto out = static_cast<float*>(output);
    for (std::size_t i = 0; i < frames; ++i) {
        const std::size_t at = start + i;
        const float sample = at < total ? (*duplex.played)[at] : 0.0f;
        out[2 * i] = sample;
        out[2 * i + 1] = sample;
        if (at < total) {
            duplex.recording->left[at] = in ? in[2 * i] : 0.0f;
            duplex.recording->right[at] = in ? in[2 * i + 1] : 0.0f;
        }
    }
    const std::size_t now = std::min(total, start + frames);
    duplex.position.store(now, std::memory_order_release);
    return now >= total ? paComplete : paContinue;
}

} // namespace

std::vector<Device> ListDevices() {
    const Library library;
    std::vector<Device> devices;
    const PaDeviceIndex count = Pa_GetDeviceCount();
    if (count < 0) {
        throw AudioError(count, "cannot list the devices");
    }
    for (PaDeviceIndex i = 0; i < count; ++i) {
        if (Offered(i)) {
            devices.push_back(Describe(i));
        }
    }
    return devices;
}

std::vector<std::string> MeasuringDevices() {
    const std::vector<Device> devices = ListDevices();
    std::vector<std::string> names;
#ifdef _WIN32
    for (const Device& in : devices) {
        for (const Device& out : devices) {
            if (in.inputs < 2 || out.outputs < 2)
                continue;
            const std::string pair = in.name + "|" + out.name;
            if (in.defaultInput && out.defaultOutput)
                names.insert(names.begin(), pair);
            else
                names.push_back(pair);
        }
    }
#else
    for (const Device& device : devices) {
        if (device.inputs >= 2 && device.outputs >= 2) {
            // The system's default first: what a measurement that names no device uses.
            if (device.defaultInput && device.defaultOutput) {
                names.insert(names.begin(), device.name);
            } else {
                names.push_back(device.name);
            }
        }
    }
#endif
    return names;
}

std::string DeviceName(const std::string& device) {
    const Library library;
    const Endpoints endpoints = Find(device, true);
    const std::string in = Describe(endpoints.in).name;
#ifdef _WIN32
    return in + "|" + Describe(endpoints.out).name;
#else
    return in;
#endif
}

Recording PlayAndRecord(const std::string& device, const Stimulus& stimulus,
                        const std::function<bool(double)>& progress,
                        const std::function<void(const Recording&, std::size_t)>& soFar) {
    const Library library;
    const Endpoints endpoints = Find(device, true);
    const PaStreamParameters in = Parameters(endpoints.in, 2, true),
                             out = Parameters(endpoints.out, 2, false);
    const double rate = stimulus.settings.sampleRate;
    if (const PaError error =
            [&] {
                const QuietStandardError quiet;
                return Pa_IsFormatSupported(&in, &out, rate);
            }();
        error != paFormatIsSupported) {
        throw AudioError(error, "the device cannot play and record two channels at " +
                                    std::to_string(std::lround(rate)) + " Hz");
    }

    Recording recording;
    recording.sampleRate = rate;
    recording.left.assign(stimulus.samples.size(), 0.0f);
    recording.right.assign(stimulus.samples.size(), 0.0f);
    Duplex duplex;
    duplex.played = &stimulus.samples;
    duplex.recording = &recording;
    duplex.sweepStart = stimulus.lead;
    const std::size_t total = stimulus.samples.size();

    const Stream stream(&in, &out, rate, DuplexCallback, &duplex);
    std::size_t last = 0;
    auto lastMoved = std::chrono::steady_clock::now();
    for (;;) {
        std::this_thread::sleep_for(Poll);
        const std::size_t position = duplex.position.load(std::memory_order_acquire);
        if (progress && !progress(double(position) / double(total))) {
            throw MeasureError(MeasureProblem::Cancelled);
        }
        // The callback writes only past position: what lies before it is settled.
        if (soFar) {
            soFar(recording, position);
        }
        if (position >= total) {
            break;
        }
        const auto now = std::chrono::steady_clock::now();
        if (position != last) {
            last = position;
            lastMoved = now;
        } else if (now - lastMoved > Silence) {
            throw MeasureError(MeasureProblem::DeviceLost, Input::None, "no samples for 3 s");
        }
        const PaError active = Pa_IsStreamActive(stream.get());
        if (active < 0) {
            throw MeasureError(MeasureProblem::DeviceLost, Input::None, Pa_GetErrorText(active));
        }
        if (active == 0 && duplex.position.load(std::memory_order_acquire) < total) {
            throw MeasureError(MeasureProblem::DeviceLost, Input::None, "the stream ended");
        }
    }
    if (const PaStreamCallbackFlags dropouts = duplex.dropouts.load(); dropouts != 0) {
        const double seconds = double(duplex.firstDropout.load()) / rate;
        throw MeasureError(MeasureProblem::Dropout, Input::None,
                           DropoutNames(dropouts) + " at " +
                               calc::ExactText(std::round(seconds * 100) / 100) + " s");
    }
    return recording;
}

struct LevelMeter::State {
    Library library;
    std::atomic<float> left{0.0f}, right{0.0f};
    std::atomic<std::size_t> frames{0};
    std::size_t framesSeen = 0;
    std::chrono::steady_clock::time_point lastMoved = std::chrono::steady_clock::now();
    std::unique_ptr<Stream> stream;

    static void Raise(std::atomic<float>& peak, float value) {
        float old = peak.load(std::memory_order_relaxed);
        while (value > old && !peak.compare_exchange_weak(old, value)) {
            ;
        }
    }

    static int Callback(const void* input, void*, unsigned long count,
                        const PaStreamCallbackTimeInfo*, PaStreamCallbackFlags, void* context) {
        auto& state = *static_cast<State*>(context);
        const auto in = static_cast<const float*>(input);
        float left = 0.0f, right = 0.0f;
        for (unsigned long i = 0; in && i < count; ++i) {
            left = std::max(left, std::abs(in[2 * i]));
            right = std::max(right, std::abs(in[2 * i + 1]));
        }
        Raise(state.left, left);
        Raise(state.right, right);
        state.frames.fetch_add(count, std::memory_order_release);
        return paContinue;
    }
};

LevelMeter::LevelMeter(const std::string& device, double sampleRate)
    : state_(std::make_unique<State>()) {
    const PaStreamParameters in = Parameters(Find(device, false).in, 2, true);
    state_->stream =
        std::make_unique<Stream>(&in, nullptr, sampleRate, &State::Callback, state_.get());
}

LevelMeter::~LevelMeter() = default;

std::pair<double, double> LevelMeter::takePeaks() {
    return {state_->left.exchange(0.0f), state_->right.exchange(0.0f)};
}

bool LevelMeter::running() const {
    const std::size_t frames = state_->frames.load(std::memory_order_acquire);
    const auto now = std::chrono::steady_clock::now();
    if (frames != state_->framesSeen) {
        state_->framesSeen = frames;
        state_->lastMoved = now;
    }
    return Pa_IsStreamActive(state_->stream->get()) == 1 && now - state_->lastMoved < Silence;
}

} // namespace vufelor::measure::audio
