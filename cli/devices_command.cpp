// vufelor-cli devices: the sound cards that measure can use.
#include "cli/commands.h"
#include "cli/messages.h"
#include "cli/standard_options.h"

#include "measure/audio/sound_card.h"
#include "measure/measure_error.h"

#include <QCommandLineParser>

#include <cstdio>
#include <string>
#include <vector>

namespace vufelor::cli {

// Prints one tab-separated line for each audio device found, with its channel counts, default
// sample rate and default flags. The list goes to standard output, while an empty list or a
// MeasureError gives a message on standard error and ExitSomeInputFailed, so a calling script can
// tell "no devices" from success.
int Devices(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Lists the audio devices: their input and output channels, default sample "
                       "rate and whether the system uses them by default. 'measure --device "
                       "NAME' takes the name or a unique part of it."));
    if (const auto exit = ParseCommandLine(parser, arguments, "devices", QString())) {
        return *exit;
    }
    if (!parser.positionalArguments().isEmpty()) {
        return UsageError("devices", QStringLiteral("takes no arguments"));
    }
    try {
        const std::vector<measure::audio::Device> devices = measure::audio::ListDevices();
        if (devices.empty()) {
            CommandError("devices", "no audio devices found");
            return ExitSomeInputFailed;
        }
        for (const measure::audio::Device& d : devices) {
            // Stays empty for a device that is no default. Each flag brings its own leading space,
            // so nothing trails after "Hz", and a device used both ways ends in "Hz default-input
            // default-output".
            std::string flags;
            if (d.defaultInput) {
                flags += " default-input";
            }
            if (d.defaultOutput) {
                flags += " default-output";
            }
            std::printf("%s\tinputs %d\toutputs %d\t%ld Hz%s\n", d.name.c_str(), d.inputs,
                        d.outputs, long(d.defaultSampleRate), flags.c_str());
        }
    } catch (const measure::MeasureError& error) {
        CommandError("devices", error.what());
        return ExitSomeInputFailed;
    }
    return ExitSuccess;
}

} // namespace vufelor::cli
