// vufelor-cli measure: one impedance curve (or a calibration) through the sound card.
#include "cli/commands.h"
#include "cli/messages.h"
#include "cli/standard_options.h"
#include "files/qt_path.h"

#include "calc/failure.h"
#include "calc/number_text.h"
#include "files/file_io.h"
#include "measure/audio/sound_card.h"
#include "measure/measure_error.h"
#include "measure/measurement.h"
#include "measure/session_store.h"
#include "measure/wav_file.h"
#include "sweep/curve_writer.h"

#include <QCommandLineParser>

#include <cmath>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace vufelor::cli {
namespace {

// The measurement's numbers: all the digits a double needs.
std::string NumberText(double value) {
    return calc::ExactText(value);
}

std::optional<double> Number(const QString& text) {
    return CommandLineNumber(text);
}

// A bar on a terminal, redrawn in place; nothing when standard error is a file.
bool ShowProgress(double fraction) {
    static int shown = -1;
    const int percent = int(std::lround(100 * fraction));
    if (isatty(STDERR_FILENO) && percent != shown) {
        shown = percent;
        const int filled = percent * 40 / 100;
        std::fprintf(stderr, "\rmeasuring [%s%s] %3d%%",
                     std::string(std::size_t(filled), '#').c_str(),
                     std::string(std::size_t(40 - filled), ' ').c_str(), percent);
        if (percent >= 100)
            std::fputc('\n', stderr);
        std::fflush(stderr);
    }
    return true;
}

std::string Decibels(double ratio) {
    return NumberText(std::round(2000 * std::log10(ratio)) / 100);
}

void PrintLevels(const measure::RecordedTransfer& a) {
    std::printf("Input L: peak %s dBFS, %s dB above its noise\n",
                NumberText(std::round(a.peakDbfs[0] * 10) / 10).c_str(),
                NumberText(std::round(a.signalToNoiseDb[0])).c_str());
    std::printf("Input R: peak %s dBFS, %s dB above its noise\n",
                NumberText(std::round(a.peakDbfs[1] * 10) / 10).c_str(),
                NumberText(std::round(a.signalToNoiseDb[1])).c_str());
    std::printf("Latency: %zu samples\n", a.latency);
}

} // namespace

int Measure(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Measures a driver's impedance curve with a sound card: output -> Rref -> driver -> "
        "ground, input L on the generator side of Rref, input R on the driver. Take the "
        "through calibration first (both inputs on the generator side); it is kept for the "
        "session.");
    parser.addPositionalArgument("OHMS", "the known resistor, with --calibrate resistor", "[OHMS]");
    const QCommandLineOption rrefOption("rref", "the reference resistor, ohm", "OHMS");
    const QCommandLineOption deviceOption("device", "the audio device (see 'devices')", "NAME");
    const QCommandLineOption levelOption("level", "the sweep's peak, dBFS (default -12)", "DBFS");
    const QCommandLineOption fromOption("from", "the curve's lowest frequency (default 10)", "HZ");
    const QCommandLineOption toOption("to", "the curve's highest frequency (default 20000)", "HZ");
    const QCommandLineOption rateOption("rate", "the sample rate (default 48000)", "HZ");
    const QCommandLineOption secondsOption("seconds", "the sweep's length (default 3)", "S");
    const QCommandLineOption calibrateOption(
        "calibrate",
        "'through': both inputs on the generator side; 'resistor OHMS': a known "
        "resistor in place of the driver",
        "through|resistor");
    const QCommandLineOption recordingOption(
        "recording", "analyse this two-channel WAV recording of the sweep instead of playing",
        "WAV");
    const QCommandLineOption stimulusOption(
        "write-stimulus", "write the sweep that would be played as a WAV file, and stop", "WAV");
    const QCommandLineOption calibrationOption(
        "calibration", "where the session's through calibration is kept", "FILE");
    const QCommandLineOption outputOption(
        {"o", "output"},
        "write the curve as .zma (with --calibrate through: the ratio of the inputs)", "FILE");
    parser.addOptions({rrefOption, deviceOption, levelOption, fromOption, toOption, rateOption,
                       secondsOption, calibrateOption, recordingOption, stimulusOption,
                       calibrationOption, outputOption});

    const auto usage = [](const QString& problem) { return UsageError("measure", problem); };
    if (const auto exit = ParseCommandLine(
            parser, arguments, "measure",
            QStringLiteral(
                "--rref OHMS [--calibrate through|resistor OHMS] [OPTION...] -o FILE"))) {
        return *exit;
    }

    measure::Request request;
    const QString calibrate = parser.value(calibrateOption);
    if (calibrate == QLatin1String("through"))
        request.step = measure::Step::Through;
    else if (calibrate == QLatin1String("resistor"))
        request.step = measure::Step::Resistor;
    else if (parser.isSet(calibrateOption))
        return usage("--calibrate takes 'through' or 'resistor OHMS'");
    const QStringList positional = parser.positionalArguments();
    if (request.step == measure::Step::Resistor) {
        const std::optional<double> ohms =
            positional.size() == 1 ? Number(positional[0]) : std::nullopt;
        if (!ohms)
            return usage("--calibrate resistor needs the resistor's value in ohm");
        request.resistorOhms = *ohms;
    } else if (!positional.isEmpty()) {
        return usage("unexpected argument '" + positional[0] + "'");
    }

    struct NumberOption {
        const QCommandLineOption& option;
        double& value;
    };
    measure::StimulusSettings& s = request.stimulus;
    for (const NumberOption& o :
         {NumberOption{rrefOption, request.rref}, NumberOption{levelOption, s.levelDbfs},
          NumberOption{fromOption, s.from}, NumberOption{toOption, s.to},
          NumberOption{rateOption, s.sampleRate}, NumberOption{secondsOption, s.sweepSeconds}}) {
        if (!parser.isSet(o.option))
            continue;
        const std::optional<double> value = Number(parser.value(o.option));
        if (!value) {
            return usage(NumberProblem("--" + o.option.names().first(), parser.value(o.option)));
        }
        o.value = *value;
    }
    request.device = parser.value(deviceOption).toStdString();
    try {
        if (parser.isSet(stimulusOption))
            measure::MakeStimulus(request.stimulus);
        else
            measure::CheckRequest(request);
    } catch (const std::invalid_argument& error) {
        return usage(error.what());
    }

    if (parser.isSet(stimulusOption)) {
        const measure::Stimulus stimulus = measure::MakeStimulus(request.stimulus);
        measure::Recording both{s.sampleRate, stimulus.samples, stimulus.samples};
        try {
            files::WriteWholeFile(files::PathFromQt(parser.value(stimulusOption)),
                                  measure::WavBytes(both, 32));
        } catch (const calc::Failure& error) {
            FileError("measure", parser.value(stimulusOption), error.what());
            return ExitSomeInputFailed;
        }
        return ExitSuccess;
    }
    if (request.step == measure::Step::Driver && !parser.isSet(outputOption))
        return usage("give the curve's file with -o");

    const std::string calibrationPath = parser.isSet(calibrationOption)
                                            ? files::PathFromQt(parser.value(calibrationOption))
                                            : measure::SessionCalibrationPath();
    try {
        std::optional<measure::Through> calibration;
        if (request.step != measure::Step::Through) {
            calibration = measure::LoadThrough(calibrationPath);
            if (!calibration) // before the sweep is played for nothing
                throw measure::MeasureError(measure::MeasureProblem::NoCalibration);
        }
        measure::Recording recording;
        if (parser.isSet(recordingOption)) {
            recording = measure::ReadWav(
                files::ReadWholeFile(files::PathFromQt(parser.value(recordingOption))));
        } else {
            recording = measure::audio::PlayAndRecord(
                request.device, measure::MakeStimulus(request.stimulus), ShowProgress);
        }
        const measure::Outcome outcome = measure::Evaluate(request, recording, calibration);
        PrintLevels(outcome.analysis);

        std::string text;
        if (outcome.through) {
            measure::SaveThrough(calibrationPath, *outcome.through);
            double low = 1e9, high = -1e9;
            for (const auto& h : outcome.through->transfer.ratio) {
                low = std::min(low, std::abs(h));
                high = std::max(high, std::abs(h));
            }
            std::printf("Through calibration kept in %s: R/L from %s to %s dB\n",
                        calibrationPath.c_str(), Decibels(low).c_str(), Decibels(high).c_str());
            sweep::Curve ratio;
            ratio.hasPhase = true;
            for (std::size_t i = 0; i < outcome.through->transfer.frequency.size(); ++i) {
                const auto h = outcome.through->transfer.ratio[i];
                ratio.points.push_back({outcome.through->transfer.frequency[i], std::abs(h),
                                        std::arg(h) * 180 / 3.14159265358979323846});
            }
            text = sweep::ZmaText(ratio, "through calibration: ratio of input R to input L");
        } else {
            if (outcome.check) {
                const measure::ResistorCheck& c = *outcome.check;
                std::printf("Resistor check: |Z| off by at most %s %% (at %s Hz), phase by at "
                            "most %s deg (at %s Hz)\n",
                            NumberText(std::round(c.worstMagnitudePercent * 1000) / 1000).c_str(),
                            NumberText(std::round(c.worstMagnitudeAt)).c_str(),
                            NumberText(std::round(c.worstPhaseDegrees * 1000) / 1000).c_str(),
                            NumberText(std::round(c.worstPhaseAt)).c_str());
            }
            text =
                sweep::ZmaText(*outcome.curve, "measured by vufelor-cli with a sound card\nRref " +
                                                   NumberText(request.rref) + " ohm");
        }
        if (parser.isSet(outputOption)) {
            files::WriteWholeFile(files::PathFromQt(parser.value(outputOption)), text);
            std::printf("Written %s\n", qUtf8Printable(parser.value(outputOption)));
        }
    } catch (const measure::MeasureError& error) {
        CommandError("measure", error.what());
        return ExitSomeInputFailed;
    } catch (const calc::Failure& error) {
        CommandError("measure", error.what());
        return ExitSomeInputFailed;
    }
    return ExitSuccess;
}

} // namespace vufelor::cli
