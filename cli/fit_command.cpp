// vufelor-cli fit: the readings and the model fit of measured impedance curves.
#include "cli/commands.h"
#include "cli/fit_plot.h"
#include "cli/input_files.h"
#include "cli/messages.h"
#include "cli/standard_options.h"

#include "calc/failure.h"
#include "calc/field_access.h"
#include "calc/field_numbers.h"
#include "calc/speaker_record.h"
#include "calc/steps.h"
#include "files/file_io.h"
#include "files/parameter_file_commands.h"
#include "sweep/agreement.h"
#include "sweep/curve_error.h"
#include "sweep/curve_reader.h"
#include "sweep/model_fit.h"
#include "sweep/reading_fields.h"
#include "sweep/readings.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

namespace vufelor::cli {
namespace {

// A number with a point whatever the locale, 6 significant digits unless asked otherwise.
std::string Text(double value, int digits = 6) {
    char text[64];
    const auto end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits).ptr;
    return std::string(text, end);
}

std::string Path(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Thrown with the message for standard error; the command then ends with ExitSomeInputFailed.
struct InputFailure {
    std::string message;
};

sweep::Curve LoadCurve(const QString& path) {
    try {
        return sweep::ReadCurve(ReadInputFile(path));
    } catch (const std::exception& error) {
        throw InputFailure{path.toStdString() + ": " + error.what()};
    }
}

void Line(const std::string& text) {
    std::fputs((text + "\n").c_str(), stdout);
}

void PrintReadings(const sweep::Readings& r, double re) {
    Line("Readings");
    Line("  Fs    " + Text(r.Fs) + " Hz");
    Line("  Rmax  " + Text(r.Rmax) + " ohm");
    Line("  R12   " + Text(r.R12) + " ohm");
    Line("  F1    " + Text(r.F1) + " Hz");
    Line("  F2    " + Text(r.F2) + " Hz");
    Line("  Z1k   " +
         (r.Z1k ? Text(*r.Z1k) + " ohm" : std::string("(the curve ends below 1000 Hz)")));
    Line("  Qms   " + Text(sweep::ReadingsQms(r, re)));
    Line("  Qes   " + Text(sweep::ReadingsQes(r, re)));
}

void PrintFit(const sweep::ModelFit& fit, const sweep::Curve& curve) {
    const sweep::DriverModel& m = fit.model;
    Line(std::string("Fit: single resonance, ") +
         (fit.lossy ? "lossy inductance" : "plain inductance") + ", " +
         (curve.hasPhase ? "complex impedance" : "magnitude only") + ", " +
         std::to_string(curve.points.size()) + " points");
    Line("  Re    " + Text(m.Re) + " ohm");
    if (fit.lossy) {
        Line("  Le    " + Text(m.Le) + " H*s^(n-1)");
        Line("  n     " + Text(m.LeExponent) + " (exponent of the lossy inductance)");
    } else {
        Line("  Le    " + Text(m.Le * 1000) + " mH");
    }
    Line("  Res   " + Text(m.Res) + " ohm");
    Line("  Fs    " + Text(m.Fs) + " Hz  +/- " + Text(fit.fsError, 2));
    Line("  Qms   " + Text(m.Qms) + "  +/- " + Text(fit.qmsError, 2));
    Line("  Qes   " + Text(sweep::ElectricalQ(m)) + "  +/- " + Text(fit.qesError, 2));
    Line("  residual " + Text(100 * fit.relativeRms, 3) + " % rms, noise " +
         Text(100 * fit.noise, 3) + " %");
}

// Returns whether all agree.
bool PrintComparison(const std::vector<sweep::Comparison>& comparisons) {
    Line("Readings against the fit");
    bool all = true;
    for (const sweep::Comparison& c : comparisons) {
        const double percent = 100 * (c.fromReadings - c.fromFit) / c.fromFit;
        const double allowed = 100 * c.allowed / std::abs(c.fromFit);
        Line("  " + c.name + std::string(6 - c.name.size(), ' ') + Text(percent, 3) +
             " % (noise and sampling explain " + Text(allowed, 2) + " %)" +
             (c.agrees() ? "" : "  DISAGREE"));
        if (!c.agrees()) {
            all = false;
            CommandError("fit", "warning: " + c.name +
                                    " from the readings and from the fit differ by more than the "
                                    "curve's noise explains: the curve may hold a second "
                                    "resonance or a measuring fault");
        }
    }
    return all;
}

// As the window would: the fields filled, both "Ok" steps, then "Сохранить".
void WriteParameterFile(const QString& path, const QString& modelName, double re,
                        std::optional<double> diameter, const sweep::Readings& readings,
                        std::optional<double> mass, std::optional<sweep::Readings> loaded) {
    FieldTable fields;
    fields.setText(field::ModelName, modelName.toStdString());
    ShowNumber(fields, field::Re, re);
    if (diameter)
        ShowNumber(fields, field::Diameter, *diameter);
    sweep::FillReadings(fields, readings);
    if (mass)
        ShowNumber(fields, field::AddedMass, *mass);
    if (loaded)
        sweep::FillLoadedResonance(fields, *loaded);

    SpeakerRecord record;
    ElectricalStep(record, fields);
    MechanicalStep(record, fields);
    SaveParameterFile(record, fields, [&] { return std::optional(Path(path)); });
    Line("Parameter file " + path.toStdString());
    Line("  Qms " + Text(record.Qms) + ", Qes " + Text(record.Qes) + ", Qts " + Text(record.Qts) +
         ", L " + Text(record.L) + " mH, Sd " + Text(record.Sd) + " m2");
    if (loaded && diameter)
        Line("  Mms " + Text(record.Mms) + " g, Cms " + Text(record.Cms) + " m/N, Vas " +
             Text(record.Vas) + " L");
}

} // namespace

int Fit(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Finds Fs, Rmax, R12, F1, F2 and Z1k in a measured impedance curve (.zma or a text "
        "export: frequency, |Z| and optionally phase per line) and fits the driver's "
        "single-resonance model to it.");
    parser.addPositionalArgument("FREE", "the curve measured in free air");
    const QCommandLineOption reOption("re", "Re measured with the ohmmeter, ohm (required)",
                                      "OHMS");
    const QCommandLineOption loadedOption("loaded", "the curve measured with the added weight",
                                          "LOADED");
    const QCommandLineOption massOption("mass", "the added weight, g (with --loaded)", "G");
    const QCommandLineOption diameterOption("diameter", "the diaphragm's diameter, m", "M");
    const QCommandLineOption plotOption("plot", "draw the curve and the fit into a .png or .svg",
                                        "OUT");
    const QCommandLineOption outputOption({"o", "output"},
                                          "write a parameter file, as \"Сохранить\" would", "OUT");
    parser.addOptions(
        {reOption, loadedOption, massOption, diameterOption, plotOption, outputOption});

    const auto usage = [](const QString& problem) { return UsageError("fit", problem); };
    if (const auto exit = ParseCommandLine(parser, arguments, "fit",
                                           QStringLiteral("[OPTION...] FREE --re OHMS")))
        return *exit;
    if (parser.positionalArguments().size() != 1)
        return usage("give exactly one free-air curve");
    const std::optional<double> re = CommandLineNumber(parser.value(reOption));
    if (parser.isSet(reOption) && !re)
        return usage(NumberProblem(QStringLiteral("--re"), parser.value(reOption)));
    if (!re || !(*re > 0))
        return usage("--re must be the ohmmeter's reading, a number above 0");
    if (parser.isSet(loadedOption) != parser.isSet(massOption))
        return usage("--loaded and --mass go together");
    std::optional<double> mass, diameter;
    if (parser.isSet(massOption) && !(mass = CommandLineNumber(parser.value(massOption))))
        return usage(NumberProblem(QStringLiteral("--mass"), parser.value(massOption)));
    if (parser.isSet(diameterOption) &&
        !(diameter = CommandLineNumber(parser.value(diameterOption))))
        return usage(NumberProblem(QStringLiteral("--diameter"), parser.value(diameterOption)));

    const QString freePath = parser.positionalArguments().front();
    try {
        const sweep::Curve curve = LoadCurve(freePath);
        sweep::Readings readings;
        sweep::ModelFit fit;
        try {
            readings = sweep::FindReadings(curve, *re);
            fit = sweep::FitModel(curve, readings, *re);
        } catch (const sweep::CurveError& error) {
            throw InputFailure{freePath.toStdString() + ": " + error.what()};
        }
        PrintReadings(readings, *re);
        PrintFit(fit, curve);
        PrintComparison(sweep::CompareReadingsAndFit(curve, readings, fit, *re));

        std::optional<sweep::Readings> loaded;
        if (parser.isSet(loadedOption)) {
            const QString loadedPath = parser.value(loadedOption);
            try {
                loaded = sweep::FindResonance(LoadCurve(loadedPath), *re);
            } catch (const sweep::CurveError& error) {
                throw InputFailure{loadedPath.toStdString() + ": " + error.what()};
            }
            Line("With the added weight (" + Text(*mass) + " g)");
            Line("  FsLoaded " + Text(loaded->Fs) + " Hz");
        }

        if (parser.isSet(plotOption)) {
            const QString plotPath = parser.value(plotOption);
            const bool svg = plotPath.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
            const QByteArray bytes =
                DrawFitPlot(svg, QFileInfo(freePath).fileName(), curve, readings, fit);
            WriteWholeFile(Path(plotPath), std::string_view(bytes.constData(), bytes.size()));
            Line("Picture " + plotPath.toStdString());
        }
        if (parser.isSet(outputOption))
            WriteParameterFile(parser.value(outputOption), QFileInfo(freePath).completeBaseName(),
                               *re, diameter, readings, mass, loaded);
    } catch (const InputFailure& failure) {
        CommandError("fit", failure.message);
        return ExitSomeInputFailed;
    } catch (const Failure& failure) {
        CommandError("fit", failure.what());
        return ExitSomeInputFailed;
    }
    return ExitSuccess;
}

} // namespace vufelor::cli
