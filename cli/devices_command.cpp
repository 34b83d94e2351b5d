// vufelor-cli devices: the sound cards that measure can use.
#include "cli/commands.h"

#include "measure/audio/sound_card.h"
#include "measure/measure_error.h"

#include <cstdio>
#include <string>

namespace vufelor::cli {

int Devices(const QStringList& arguments) {
    if (arguments.size() > 1 &&
        (arguments[1] == QLatin1String("--help") || arguments[1] == QLatin1String("-h"))) {
        std::fputs("Usage: vufelor-cli devices\n\nLists the audio devices: their input and "
                   "output channels, default sample rate and whether the system uses them by "
                   "default. 'measure --device NAME' takes the name or a unique part of it.\n",
                   stdout);
        return ExitSuccess;
    }
    if (arguments.size() > 1) {
        std::fputs("vufelor-cli devices: takes no arguments\n", stderr);
        return ExitUsage;
    }
    try {
        for (const measure::audio::Device& d : measure::audio::ListDevices()) {
            std::string flags;
            if (d.defaultInput)
                flags += " default-input";
            if (d.defaultOutput)
                flags += " default-output";
            std::printf("%s\tinputs %d\toutputs %d\t%ld Hz%s\n", d.name.c_str(), d.inputs,
                        d.outputs, long(d.defaultSampleRate), flags.c_str());
        }
    } catch (const measure::MeasureError& error) {
        std::fprintf(stderr, "vufelor-cli devices: %s\n", error.what());
        return ExitSomeInputFailed;
    }
    return ExitSuccess;
}

} // namespace vufelor::cli
