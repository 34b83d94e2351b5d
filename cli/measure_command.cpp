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
#include "measure/two_input.h"
#include "measure/wav_file.h"
#include "workflow/measurement_run.h"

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
    // Kept between calls so that the bar is redrawn only when the whole percent changes; -1 lets
    // even 0 % count as a change.
    static int shown = -1;
    const int percent = int(std::lround(100 * fraction));
    if (isatty(STDERR_FILENO) && percent != shown) {
        shown = percent;
        // Integer division rounds down: 37 % fills 14 of the 40 columns and leaves 26 blank. The
        // fraction must stay within 0 to 1, since a negative count would become a huge string
        // length. The bar's constant width lets the carriage return overwrite the previous one
        // completely.
        const int filled = percent * 40 / 100;
        std::fprintf(stderr, "\rmeasuring [%s%s] %3d%%",
                     std::string(std::size_t(filled), '#').c_str(),
                     std::string(std::size_t(40 - filled), ' ').c_str(), percent);
        // Ends the redrawn line, so that later messages start on a line of their own.
        if (percent >= 100) {
            std::fputc('\n', stderr);
        }
        std::fflush(stderr);
    }
    return true;
}

// A rounded number that is never "-0".
std::string Rounded(double value, double step) {
    // Adding +0.0 turns a negative zero into a plain one: -0.04 with a step of 0.1 rounds to -0.0,
    // and the sum is 0.0.
    return NumberText(std::round(value / step) * step + 0.0);
}

std::string Decibels(double ratio) {
    // The factor 20 is for amplitude ratios: a ratio of 2 is 6.0206 dB, rounded to 6.02. The ratio
    // has to be positive for a finite result.
    return Rounded(20 * std::log10(ratio), 0.01);
}

void PrintLevels(const measure::RecordedTransfer& a) {
    for (int c = 0; c < 2; ++c) {
        // A ratio at or above NoNoiseDb stands for a silence without measurable noise, so it is
        // put in words instead of being printed as a number.
        const double snr = a.signalToNoiseDb[c];
        const std::string noise = snr >= measure::NoNoiseDb
                                      ? "no noise measurable before the sweep"
                                      : Rounded(snr, 1) + " dB above its noise";
        std::printf("Input %c: peak %s dBFS, %s\n", c == 0 ? 'L' : 'R',
                    Rounded(a.peakDbfs[c], 0.1).c_str(), noise.c_str());
    }
    std::printf("Latency: %zu samples\n", a.latency);
}

// The command's options, as --help shows them.
struct MeasureOptions {
    QCommandLineOption rref{"rref", "the reference resistor, ohm", "OHMS"};
    QCommandLineOption device{"device", "the audio device (see 'devices')", "NAME"};
    QCommandLineOption level{"level", "the sweep's peak, dBFS (default -12)", "DBFS"};
    QCommandLineOption from{"from", "the curve's lowest frequency (default 10)", "HZ"};
    QCommandLineOption to{"to", "the curve's highest frequency (default 20000)", "HZ"};
    QCommandLineOption rate{"rate", "the sample rate (default 48000)", "HZ"};
    QCommandLineOption seconds{"seconds", "the sweep's length (default 3)", "S"};
    // The option takes just one value, the word; the resistor's ohms arrive as a positional
    // argument and are picked up in ReadStep.
    QCommandLineOption calibrate{
        "calibrate",
        "'through': both inputs on the generator side; 'resistor OHMS': a known "
        "resistor in place of the driver",
        "through|resistor"};
    QCommandLineOption recording{
        "recording", "analyse this two-channel WAV recording of the sweep instead of playing",
        "WAV"};
    QCommandLineOption stimulus{
        "write-stimulus", "write the sweep that would be played as a WAV file, and stop", "WAV"};
    QCommandLineOption calibration{"calibration", "where the session's through calibration is kept",
                                   "FILE"};
    QCommandLineOption output{
        QStringList{"o", "output"},
        "write the curve as .zma (with --calibrate through: the ratio of the inputs)", "FILE"};

    // The parser knows only the options listed here, so a new member must be added too, or giving
    // it on the command line is an error.
    QList<QCommandLineOption> all() const {
        return {rref,    device,    level,     from,     to,          rate,
                seconds, calibrate, recording, stimulus, calibration, output};
    }
};

int Usage(const QString& problem) {
    return UsageError("measure", problem);
}

// The step, and the known resistor's value with --calibrate resistor. The usage error's exit
// status when they are wrong.
std::optional<int> ReadStep(const QCommandLineParser& parser, const MeasureOptions& options,
                            measure::Request& request) {
    // Without the option the value is empty and no branch matches, which leaves the request's
    // default step in place. An option given with an empty or unknown word is caught by the isSet
    // test.
    const QString calibrate = parser.value(options.calibrate);
    if (calibrate == QLatin1String("through")) {
        request.step = measure::Step::Through;
    } else if (calibrate == QLatin1String("resistor")) {
        request.step = measure::Step::Resistor;
    } else if (parser.isSet(options.calibrate)) {
        return Usage("--calibrate takes 'through' or 'resistor OHMS'");
    }
    const QStringList positional = parser.positionalArguments();
    if (request.step == measure::Step::Resistor) {
        // A missing value, a second one and text that is no number all end up as nullopt and get
        // the same message.
        const std::optional<double> ohms =
            positional.size() == 1 ? Number(positional[0]) : std::nullopt;
        if (!ohms) {
            return Usage("--calibrate resistor needs the resistor's value in ohm");
        }
        // Only checked here for being a number; whether the request as a whole is acceptable is
        // left to CheckRequest.
        request.resistorOhms = *ohms;
    } else if (!positional.isEmpty()) {
        // The other steps take no positional argument, so a stray "8.2" after "through" is refused
        // instead of being silently ignored.
        return Usage("unexpected argument '" + positional[0] + "'");
    }
    return std::nullopt;
}

// The numbers given as options over the request's defaults. The usage error's exit status when
// one is not a number.
std::optional<int> ReadNumbers(const QCommandLineParser& parser, const MeasureOptions& options,
                               measure::Request& request) {
    // Pairs an option with the request field it sets. Both are references, so assigning to value
    // in the loop changes the request itself.
    struct NumberOption {
        const QCommandLineOption& option;
        double& value;
    };
    measure::StimulusSettings& s = request.stimulus;
    for (const NumberOption& o :
         {NumberOption{options.rref, request.rref}, NumberOption{options.level, s.levelDbfs},
          NumberOption{options.from, s.from}, NumberOption{options.to, s.to},
          NumberOption{options.rate, s.sampleRate},
          NumberOption{options.seconds, s.sweepSeconds}}) {
        // An option not given leaves its field at the request's default.
        if (!parser.isSet(o.option)) {
            continue;
        }
        const std::optional<double> value = Number(parser.value(o.option));
        if (!value) {
            // Fields read before the bad one are already changed, which does no harm because the
            // caller gives up the request on any exit status.
            return Usage(NumberProblem("--" + o.option.names().first(), parser.value(o.option)));
        }
        o.value = *value;
    }
    return std::nullopt;
}

// The sweep that would be played, in both channels of a WAV file.
int WriteStimulus(const measure::StimulusSettings& settings, const QString& file) {
    // Invalid settings throw std::invalid_argument, which is not caught here: Measure makes the
    // same stimulus beforehand and reports them as a usage error.
    const measure::Stimulus stimulus = measure::MakeStimulus(settings);
    const measure::Recording both{settings.sampleRate, stimulus.samples, stimulus.samples};
    try {
        files::WriteWholeFile(files::PathFromQt(file), measure::WavBytes(both, 32));
    } catch (const calc::Failure& error) {
        FileError("measure", file, error.what());
        return ExitSomeInputFailed;
    }
    return ExitSuccess;
}

// What the step gave, besides the levels: where the calibration is kept, or the resistor check.
void PrintStep(const workflow::RunResult& result, const std::string& calibrationPath) {
    // At most one of the two lines is printed, and a result with neither a through calibration nor
    // a resistor check prints nothing.
    if (const std::optional<measure::Through>& through = result.outcome.through) {
        const auto [low, high] = workflow::RatioRange(*through);
        std::printf("Through calibration kept in %s: R/L from %s to %s dB\n",
                    calibrationPath.c_str(), Decibels(low).c_str(), Decibels(high).c_str());
    } else if (const std::optional<measure::ResistorCheck>& c = result.outcome.check) {
        std::printf("Resistor check: |Z| off by at most %s %% (at %s Hz), phase by at "
                    "most %s deg (at %s Hz)\n",
                    NumberText(std::round(c->worstMagnitudePercent * 1000) / 1000).c_str(),
                    NumberText(std::round(c->worstMagnitudeAt)).c_str(),
                    NumberText(std::round(c->worstPhaseDegrees * 1000) / 1000).c_str(),
                    NumberText(std::round(c->worstPhaseAt)).c_str());
    }
}

// The recording: the WAV file given, or the sweep played through the sound card.
workflow::Recorder RecorderFor(const QCommandLineParser& parser, const MeasureOptions& options,
                               const std::string& device) {
    if (parser.isSet(options.recording)) {
        // The lambdas capture the path or the device name by value because they outlive this
        // function. The WAV file is read only when the run asks for its recording, and the
        // stimulus passed in is then ignored.
        const std::string wav = files::PathFromQt(parser.value(options.recording));
        return
            [wav](const measure::Stimulus&) { return measure::ReadWav(files::ReadWholeFile(wav)); };
    }
    return [device](const measure::Stimulus& stimulus) {
        return measure::audio::PlayAndRecord(device, stimulus, ShowProgress);
    };
}

// Records the request's step, says what it gave and writes the curve.
int RunMeasurement(const QCommandLineParser& parser, const MeasureOptions& options,
                   const measure::Request& request) {
    // The session's shared path is only the fallback; --calibration replaces it for loading as
    // well as for keeping.
    workflow::MeasurementRun run(parser.isSet(options.calibration)
                                     ? files::PathFromQt(parser.value(options.calibration))
                                     : measure::SessionCalibrationPath());
    try {
        // A through step makes a new calibration, so it must work when none has been kept yet; the
        // other steps load the existing one first.
        if (request.step != measure::Step::Through) {
            run.loadCalibration();
        }
        const workflow::RunResult result =
            run.run(request, RecorderFor(parser, options, request.device));
        // The count leaves out the first playing: one repeat means the sweep was played 2 times.
        if (result.sweepsRepeated > 0) {
            std::printf("Dropouts: the sweep was played %d times, the last arrived whole\n",
                        result.sweepsRepeated + 1);
        }
        PrintLevels(result.outcome.analysis);
        // Comes after the levels, which are still worth seeing, but before PrintStep, which would
        // otherwise claim that the calibration was kept. The curve file is not written in this
        // case either.
        if (!result.calibrationNotSaved.empty()) {
            CommandError("measure", result.calibrationNotSaved);
            return ExitSomeInputFailed;
        }
        PrintStep(result, run.calibrationPath());
        // Optional at this point: Measure has already insisted on a file for the driver step,
        // while the calibration steps may do with the printed lines.
        if (parser.isSet(options.output)) {
            files::WriteWholeFile(files::PathFromQt(parser.value(options.output)), result.zmaText);
            std::printf("Written %s\n", qUtf8Printable(parser.value(options.output)));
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

} // namespace

// Fills a request from the command line, checks it, and then either writes the stimulus or runs
// the measurement. Wrong arguments end in a usage error before any sweep is played; failures of
// the card or of files give ExitSomeInputFailed.
int Measure(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Measures a driver's impedance curve with a sound card: output -> Rref -> driver -> "
        "ground, input L on the generator side of Rref, input R on the driver. Take the "
        "through calibration first (both inputs on the generator side); it is kept for the "
        "session.");
    parser.addPositionalArgument("OHMS", "the known resistor, with --calibrate resistor", "[OHMS]");
    const MeasureOptions options;
    parser.addOptions(options.all());
    if (const auto exit = ParseCommandLine(
            parser, arguments, "measure",
            QStringLiteral(
                "--rref OHMS [--calibrate through|resistor OHMS] [OPTION...] -o FILE"))) {
        return *exit;
    }

    measure::Request request;
    // A value here is the exit status to return at once; nullopt means that the request was filled
    // in and work goes on.
    if (const auto exit = ReadStep(parser, options, request)) {
        return *exit;
    }
    if (const auto exit = ReadNumbers(parser, options, request)) {
        return *exit;
    }
    request.device = parser.value(options.device).toStdString();
    // Analysing a recording or writing the stimulus never asks for a sound card, so both also work
    // on a machine without one.
    if (!parser.isSet(options.recording) && !parser.isSet(options.stimulus)) {
        // The card under its whole name, as the measurement window names it, so that either
        // front end's calibration fits the other's measurement.
        try {
            request.device = measure::audio::DeviceName(request.device);
        } catch (const measure::MeasureError& error) {
            CommandError("measure", error.what());
            return ExitSomeInputFailed;
        }
    }
    try {
        if (parser.isSet(options.stimulus)) {
            // Called for its exception alone, the result being dropped. Writing the sweep depends
            // on the stimulus settings only, so the rest of the request, such as --rref, is not
            // checked.
            measure::MakeStimulus(request.stimulus);
        } else {
            measure::CheckRequest(request);
        }
    } catch (const std::invalid_argument& error) {
        return Usage(error.what());
    }
    // Stands before the test for -o, which this mode does not need. It also wins over --recording
    // when both are given.
    if (parser.isSet(options.stimulus)) {
        return WriteStimulus(request.stimulus, parser.value(options.stimulus));
    }
    // Tested before anything is played, so that a driver's sweep is not measured only to have its
    // curve thrown away.
    if (request.step == measure::Step::Driver && !parser.isSet(options.output)) {
        return Usage("give the curve's file with -o");
    }
    return RunMeasurement(parser, options, request);
}

} // namespace vufelor::cli
