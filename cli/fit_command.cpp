// vufelor-cli fit: the readings and the model fit of measured impedance curves.
#include "cli/commands.h"
#include "cli/fit_plot.h"
#include "cli/input_files.h"
#include "cli/messages.h"
#include "cli/standard_options.h"
#include "files/qt_path.h"

#include "calc/failure.h"
#include "calc/field_access.h"
#include "calc/field_numbers.h"
#include "calc/number_text.h"
#include "calc/speaker_record.h"
#include "calc/steps.h"
#include "files/file_io.h"
#include "files/parameter_file_commands.h"
#include "sweep/agreement.h"
#include "sweep/curve_error.h"
#include "sweep/curve_reader.h"
#include "sweep/fitted_readings.h"
#include "sweep/model_fit.h"
#include "sweep/re_check.h"
#include "sweep/reading_fields.h"
#include "sweep/readings.h"
#include "workflow/curve_checks.h"
#include "workflow/curve_session.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace vufelor::cli {
namespace {

// The fit's numbers: 6 significant digits unless asked otherwise.
std::string Text(double value, int digits = 6) {
    return calc::SignificantText(value, digits);
}

// Thrown with the message for standard error; the command then ends with ExitSomeInputFailed.
struct InputFailure {
    std::string message;
};

sweep::Curve LoadCurve(const QString& path) {
    try {
        // Reading the file and parsing the curve fail with different exceptions. Catching
        // std::exception turns both into an InputFailure that starts with the path, which matters
        // when several curves are given.
        return sweep::ReadCurve(ReadInputFile(path));
    } catch (const std::exception& error) {
        throw InputFailure{path.toStdString() + ": " + error.what()};
    }
}

void Line(const std::string& text) {
    // The text is written as it is, not as a printf format, because many of these lines contain
    // percent signs.
    std::fputs((text + "\n").c_str(), stdout);
}

// Goes to standard error, apart from the results, and leaves the exit status alone.
void Warn(const std::string& text) {
    CommandError("fit", "warning: " + text);
}

// "+/- 0.12", or what stands for an uncertainty the curves cannot give: never 0, inf or nan.
std::string Uncertainty(double error, double value) {
    if (!std::isfinite(error)) {
        return "  (uncertainty unknown: the curves cannot tell it)";
    }
    // An error of a millionth of the value or less is printed as a bound, since its digits would
    // claim more than the fit can tell. For a value of 4, an error of 0.000001 is shown as less
    // than 0.000004.
    if (!(error > 1e-6 * std::abs(value))) {
        return "  +/- < " + Text(1e-6 * std::abs(value), 2);
    }
    return "  +/- " + Text(error, 2);
}

// What the reader did to the file beyond reading numbers.
void PrintHowRead(const std::string& name, const sweep::Curve& curve) {
    // Each note starts with its own comma, so any combination can follow the point count, and a
    // plain file adds nothing.
    std::string notes;
    if (curve.skippedLines > 0) {
        notes += ", " + std::to_string(curve.skippedLines) + " header line(s) skipped";
    }
    if (curve.decimalComma) {
        notes += ", decimal commas";
    }
    if (curve.radians == sweep::RadiansBecause::ColumnTitle) {
        notes += ", phase in radians (its column title says so)";
    } else if (curve.radians == sweep::RadiansBecause::Range) {
        notes += ", phase read as radians (every value within +/-pi/2 around a resonance)";
    }
    Line("Curve " + name + ": " + std::to_string(curve.points.size()) + " points" + notes);
}

void PrintReadings(const sweep::CurveReadings& r, double re) {
    Line("Readings");
    Line("  Fs    " + Text(r.Fs) + " Hz");
    Line("  Rmax  " + Text(r.Rmax) + " ohm");
    Line("  R12   " + Text(r.R12) + " ohm");
    Line("  F1    " + Text(r.F1) + " Hz");
    Line("  F2    " + Text(r.F2) + " Hz");
    Line("  Z1k   " +
         (r.Z1k ? Text(*r.Z1k) + " ohm" : std::string("(the curve ends below 1000 Hz)")));
    // Qms and Qes are not read off the curve but computed from the readings together with the
    // ohmmeter's Re, so a wrong --re shifts them even when the curve is good.
    Line("  Qms   " + Text(sweep::ReadingsQms(r, re)));
    Line("  Qes   " + Text(sweep::ReadingsQes(r, re)));
}

std::string Residual(const sweep::ModelFit& fit) {
    // Both numbers are kept as fractions: a relativeRms of 0.004 prints as 0.4 %.
    return Text(100 * fit.relativeRms, 3) + " % rms against a noise of " +
           Text(100 * fit.noise, 3) + " %";
}

// Every coil element but Le shunts others: R2, L2 and K stand side by side, R3 beside L3. One
// whose impedance stays above this across the curves no longer shapes them: beside the tens of
// ohms at most of what it shunts, it moves |Z| by well under 0.01 %, a tenth of the noise of the
// cleanest curves (0.1 %). The fit then only drifts, where its error no longer changes, towards
// an infinite value (1e+19 ohm has been seen): the element is absent, and its number means
// nothing.
constexpr double RunOffOhms = 1e6;

// A shunt element's line: its value, or that it ran off. `ohms` is its impedance where it is
// lowest across the curves: at their lowest frequency for an inductive one.
void ShuntLine(const char* name, double value, double ohms, const std::string& unit) {
    // Written as a negated comparison so that a NaN impedance also counts as run off, instead of
    // being printed as a value.
    if (!(ohms < RunOffOhms)) {
        Line(std::string("  ") + name + "ran off (no finite value fits: above " + Text(RunOffOhms) +
             " ohm across the curves, it changes nothing)");
        return;
    }
    Line(std::string("  ") + name + Text(value) + unit);
}

void PrintFit(const sweep::ModelFit& fit, std::size_t curves, double lowestFrequency) {
    const sweep::DriverModel& m = fit.model;
    Line("Fit: " + sweep::FitModelName(fit.choice) + ", Re held, " + std::to_string(curves) +
         " curve(s), up to " + Text(fit.bandTop, 4) + " Hz");
    Line("  Re    " + Text(m.Re) + " ohm (held)");
    Line("  Le    " + Text(m.Le * 1000) + " mH (series)");
    // An inductive element's impedance grows with frequency, so the lowest measured frequency
    // gives its smallest value across the curves. At 10 Hz omega is about 62.8, and an inductance
    // of 1 H has about 62.8 ohm there. If even this is above RunOffOhms, the element has no effect
    // anywhere in the curves.
    const double omega = 2 * std::numbers::pi * lowestFrequency;
    if (sweep::HasSection2(m.coil)) {
        ShuntLine("R2    ", m.R2, m.R2, " ohm");
        // The model holds inductances in henry: the printed value is scaled to mH, while the
        // impedance needs the unscaled one.
        ShuntLine("L2    ", m.L2 * 1000, omega * m.L2, " mH");
    }
    if (sweep::HasSemiInductance(m.coil)) {
        // The semi-inductance's impedance grows with the square root of omega, which is why K is
        // in ohm*s^0.5. At omega 62.8, a K of 0.1 gives about 0.8 ohm.
        ShuntLine("K     ", m.K, m.K * std::sqrt(omega), " ohm*s^0.5");
    }
    if (sweep::HasSection3(m.coil)) {
        ShuntLine("R3    ", m.R3, m.R3, " ohm");
        ShuntLine("L3    ", m.L3 * 1000, omega * m.L3, " mH");
    }
    if (m.coil == sweep::CoilKind::Leach) {
        Line("  n     " + Text(m.LeExponent) + " (exponent of the lossy inductance)");
    }
    Line("  L1k   " + Text(sweep::InductanceAt1kHzMillihenry(m), 4) +
         " mH (the coil's reactance at 1 kHz over omega, as datasheets give Le)");
    Line("  Res   " + Text(m.Res) + " ohm");
    Line("  Fs    " + Text(m.Fs) + " Hz" + Uncertainty(fit.fsError, m.Fs));
    Line("  Qms   " + Text(m.Qms) + Uncertainty(fit.qmsError, m.Qms));
    // The electrical Q is derived from the model by ElectricalQ and not held as a field like Qms,
    // so the value and its uncertainty both have to use the same call.
    Line("  Qes   " + Text(sweep::ElectricalQ(m)) +
         Uncertainty(fit.qesError, sweep::ElectricalQ(m)));
    // Set only when the fit could give a moving mass; without it the loaded resonances are left
    // out as well.
    if (fit.mms) {
        Line("  Mms   " + Text(*fit.mms) + " g" + Uncertainty(fit.mmsError, *fit.mms));
        for (const double fs : fit.loadedFs) {
            Line("  FsLoaded " + Text(fs) + " Hz");
        }
    }
    Line("  residual " + Residual(fit) + ": " + sweep::RatingName(fit.rating));
}

// The same curves fitted with the runner-up coil model: what the choice of model moves the
// driver's parameters by, beside the statistical +/-.
void PrintCoilModelSpread(const sweep::Curve& curve,
                          const std::vector<sweep::WeightedCurve>& weighted,
                          const sweep::CurveReadings& readings, double re,
                          const sweep::ModelFit& fit) {
    const std::string name = sweep::FitModelName(sweep::RunnerUpChoice);
    sweep::ModelFit other;
    try {
        // A runner-up that cannot be fitted is no failure of the command: the main fit stands,
        // only the comparison is dropped.
        other = sweep::FitDriver(curve, weighted, readings, re, sweep::RunnerUpChoice);
    } catch (const sweep::CurveError&) {
        Line("Coil model: the " + name + " does not fit these curves; nothing to compare with");
        return;
    }
    Line("Coil model: the " + name +
         ", without the R3 || L3 section, fitted to the same curves (residual " + Residual(other) +
         ": " + sweep::RatingName(other.rating) + ")");
    const auto row = [](const char* what, double value, double ours, const char* unit) {
        // The change relative to the chosen fit: 42 Hz against 40 Hz gives 100 * (1.05 - 1),
        // printed as "+5.00 %". The limit below is half of the last printed digit.
        double percent = 100 * (value / ours - 1);
        if (std::fabs(percent) < 0.005) { // no "-0.00"
            percent = 0;
        }
        Line(std::string("  ") + what + Text(value) + unit + " (" + (percent >= 0 ? "+" : "") +
             calc::FixedText(percent, 2) + " %)");
    };
    row("Fs    ", other.model.Fs, fit.model.Fs, " Hz");
    row("Qms   ", other.model.Qms, fit.model.Qms, "");
    row("Qes   ", sweep::ElectricalQ(other.model), sweep::ElectricalQ(fit.model), "");
    // Both fits need a mass here, because either optional may be empty and the row divides one by
    // the other.
    if (fit.mms && other.mms) {
        row("Mms   ", *other.mms, *fit.mms, " g");
    }
    Line("  the fit's +/- are statistical only: they leave out the choice of coil model,");
    Line("  which moves the parameters this much");
}

void PrintReCheck(const std::optional<sweep::ReContradiction>& c, double re) {
    if (!c) {
        return;
    }
    if (c->below) {
        // The percentage is negative when the curve lies below Re, so its sign is turned for a
        // sentence that already says "below".
        Warn("the curve falls to " + Text(c->resistance, 4) + " ohm at " + Text(c->frequency, 4) +
             " Hz, " + Text(-c->percent, 2) + " % below Re " + Text(re) +
             ": check Re and the curve's calibration");
    } else {
        Warn("the curve's resistance never comes down to Re " + Text(re) + " ohm: its lowest is " +
             Text(c->resistance, 4) + " ohm at " + Text(c->frequency, 4) + " Hz, " +
             Text(c->percent, 2) +
             " % above; leads, a sense resistor or the calibration add resistance, or Re was "
             "measured on another coil temperature");
    }
}

// Bl from the free curve and two weighted ones, frequency by frequency, without the model.
void PrintForceFactor(const std::optional<sweep::ForceFactorCheck>& check) {
    if (!check) {
        return;
    }
    // A check that is present must hold at least one point, since the first and last give the
    // band's limits. The spread is a fraction: 0.03 prints as 3.00 %.
    Line("Bl from the three curves, without the model: " + Text(check->median, 4) +
         " T*m, tilting " + calc::FixedText(100 * check->spread, 2) + " % across " +
         Text(check->points.front().frequency, 3) + "-" + Text(check->points.back().frequency, 3) +
         " Hz" + (check->passes() ? "" : "  FAILS"));
    if (!check->passes()) {
        Warn("Bl changes across the band by more than " +
             Text(100 * sweep::ForceFactorCheck::MaximumSpread) +
             " %: a weight loose or off centre, a mass typed wrong, or too high a level");
    }
}

// Returns whether all agree.
bool PrintComparison(const std::vector<sweep::Comparison>& comparisons) {
    Line("Readings against the fit");
    bool all = true;
    for (const sweep::Comparison& c : comparisons) {
        // Differences are given relative to the fit's value: a reading of 4.2 against a fitted 4.0
        // is 5 %. The shift and the noise go through the same scaling, so the numbers on a line
        // can be compared directly.
        const auto percent = [&](double v) { return Text(100 * v / c.fromFit, 3); };
        // Pads the name to six characters to line up the column. The count is unsigned, so a name
        // longer than six would wrap around to a huge one; keep new names within that length.
        std::string line = "  " + c.name + std::string(6 - c.name.size(), ' ') +
                           percent(c.fromReadings - c.fromFit) + " %";
        // The explanation is printed only when the coil's shift could be predicted; otherwise the
        // line carries the bare difference.
        if (c.predictable) {
            line += " (the coil and the sampling shift the readings by " + percent(c.shift) +
                    " %, noise explains +/- " + percent(c.noise) + " % more)";
        }
        Line(line + (c.agrees() ? "" : "  DISAGREE"));
        if (!c.agrees()) {
            all = false;
            Warn(c.name + " from the readings and from the fit differ by more than the coil and "
                          "the curve's noise explain: the curve may hold a second resonance or a "
                          "measuring fault");
        }
    }
    return all;
}

// The moving mass the hand method gets from each weighted curve's peak.
void PrintReadingsMms(const workflow::DriverCurves& curves) {
    for (const workflow::LoadedCurve& loaded : curves.weighted) {
        // An added mass m lowers the resonance, and Mms = m / ((Fs / FsLoaded)^2 - 1). With Fs 50
        // Hz, FsLoaded 40 Hz and 10 g, the ratio is 1.25 and the result 10 / 0.5625, about 17.8 g.
        const double ratio = curves.readings.Fs / loaded.peak.Fs;
        // A loaded peak at or above the free one would make the divisor zero or negative, so no
        // mass is printed for that curve.
        if (ratio > 1) {
            Line("  Mms from the readings with " + Text(loaded.mass) +
                 " g: " + Text(loaded.mass / (ratio * ratio - 1)) + " g (FsLoaded " +
                 Text(loaded.peak.Fs) + " Hz)");
        }
    }
}

// Where the fields' numbers came from, in the command's words.
std::string SourceWords(workflow::Source source, const std::optional<sweep::ModelFit>& fit) {
    switch (source) {
    case workflow::Source::FittedModel:
        return "the fitted driver's readings";
    case workflow::Source::FitNotGood:
        // Reads the rating out of the fit, so FitNotGood may only be passed together with a fit
        // that is present.
        return "the hand readings: the fit is only " + std::string(sweep::RatingName(fit->rating));
    case workflow::Source::NoFit:
        return "the hand readings: the model could not be fitted";
    case workflow::Source::NoFreeCurve:
        return "the curve's peak: there is no free-air curve to fit with";
    case workflow::Source::FreeReadWithOtherRe:
        return "the curve's peak: the free-air curve was read with another Re";
    // Shares the sentence after the switch, which also serves as the function's final return.
    case workflow::Source::WeightNotTyped:
        break;
    }
    return "the curve's peak: its weight is not known";
}

// As the window would: the fields filled as the curves decide, both "Ok" steps, then
// "Сохранить". What the command does not know (the diameter, the weight) is left out of the
// steps; the parameter file holds numbers only, so those are written as the record has them
// (0), and said so.
calc::SpeakerRecord SaveAsTheWindowWould(const QString& path, const QString& modelName, double re,
                                         std::optional<double> diameter,
                                         const workflow::FieldReadings& readings) {
    calc::FieldTable fields;
    fields.setText(calc::field::ModelName, modelName.toStdString());
    calc::ShowNumber(fields, calc::field::Re, re);
    // Without a diameter the field is left unfilled instead of being given a number, so no cone
    // area is worked out from an invented value.
    if (diameter) {
        calc::ShowNumber(fields, calc::field::Diameter, *diameter);
    }
    // The weight and FsLoaded get a zero first, and FillFields runs after them so that what the
    // curves supply has the last word. Moving these lines below it would wipe out a measured
    // FsLoaded.
    calc::ShowNumber(fields, calc::field::AddedMass, readings.mass.value_or(0.0));
    calc::ShowNumber(fields, calc::field::FsLoaded, 0.0);
    workflow::FillFields(fields, readings);

    calc::SpeakerRecord record;
    // This order is required: the mechanical step takes R0 and Sd from the record, where the
    // electrical step has just put them. Neither throws, so a step that fails on a missing number
    // does not keep the file from being saved.
    calc::ElectricalStep(record, fields);
    calc::MechanicalStep(record, fields);
    // Z1k is measured, whatever the electrical step could make of the diameter: as its field
    // holds it, so that the file is the window's to the last digit.
    if (readings.free->Z1k) {
        record.Z1k = static_cast<double>(calc::FieldNumber(fields, calc::field::Z1k));
    }
    // The path is asked for through a callback, which here simply answers with the path from the
    // command line.
    files::SaveParameterFile(record, fields,
                             [&] { return std::optional(files::PathFromQt(path)); });
    return record;
}

void WriteParameterFile(const QString& path, const QString& modelName, double re,
                        std::optional<double> diameter, const workflow::CurveOutcome& outcome) {
    const workflow::FieldReadings& readings = outcome.fields;
    const calc::SpeakerRecord record =
        SaveAsTheWindowWould(path, modelName, re, diameter, readings);
    Line("Parameter file " + path.toStdString());
    Line("  Qms " + Text(record.Qms) + ", Qes " + Text(record.Qes) + ", Qts " + Text(record.Qts));
    if (diameter) {
        Line("  L " + Text(record.L) + " mH, Sd " + Text(record.Sd) + " m2");
    }
    // Vas needs the cone area and all three need the weight, so the line appears only when both
    // inputs are known; otherwise it would show numbers built on the zeros.
    if (readings.mass && diameter) {
        Line("  Mms " + Text(record.Mms) + " g, Cms " + Text(record.Cms) + " m/N, Vas " +
             Text(record.Vas) + " L");
    }
    std::string unknown;
    if (!diameter) {
        unknown += " the diameter (so Sd, L, Vas)";
    }
    if (!readings.mass) {
        // The comma depends on whether the diameter was listed before, so the sentence reads
        // properly with either gap alone or with both.
        unknown += std::string(unknown.empty() ? "" : ",") + " the added weight and FsLoaded";
    }
    if (!unknown.empty()) {
        Line("  not known:" + unknown +
             "; the file holds 0 there, as a parameter file has no empty value");
    }
    Line("  from " + SourceWords(outcome.freeSource, outcome.fit));
    if (readings.fsLoaded && readings.mass) {
        Line("  the weight and FsLoaded of the last --loaded curve (" + Text(*readings.mass) +
             " g), FsLoaded from " + SourceWords(outcome.loadedSource, outcome.fit));
    }
}

// What the command line asks for.
struct FitOptions {
    // Zero means not set yet: ReadNumbers replaces it with a number above 0 or ends the command.
    double re = 0.0;
    QString freePath;
    QStringList loadedPaths;
    std::vector<double> masses; // g, one per loaded curve
    std::optional<double> diameter;
    std::optional<QString> plotPath, outputPath;
};

void DeclareOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        "Finds Fs, Rmax, R12, F1, F2 and Z1k in a measured impedance curve (.zma or a text "
        "export: frequency, |Z| and optionally phase per line) and fits the driver's "
        "single-resonance model to it.");
    parser.addPositionalArgument("FREE", "the curve measured in free air");
    // --loaded and --mass are matched by position, not by name: the second --mass belongs to the
    // second --loaded, wherever the two stand on the line.
    parser.addOptions({
        {"re", "Re measured with the ohmmeter, ohm (required)", "OHMS"},
        {"loaded", "a curve measured with a weight added to the cone (repeatable)", "LOADED"},
        {"mass", "the weight, g, of the --loaded curve in the same place (repeatable)", "G"},
        {"diameter", "the diaphragm's diameter, m", "M"},
        {"plot", "draw the curves and the fit into a .png or .svg", "OUT"},
        {{"o", "output"}, "write a parameter file, as \"Сохранить\" would", "OUT"},
    });
}

// The numbers of the command line into options; the usage error's exit status when one is not
// usable.
std::optional<int> ReadNumbers(const QCommandLineParser& parser, FitOptions& options) {
    const auto usage = [](const QString& problem) { return UsageError("fit", problem); };
    const std::optional<double> re = CommandLineNumber(parser.value("re"));
    if (parser.isSet("re") && !re) {
        return usage(NumberProblem(QStringLiteral("--re"), parser.value("re")));
    }
    // Covers a missing --re as well as zero and negative numbers, and the negated comparison
    // rejects a NaN too. Text that is no number was handled above, where the message can quote it.
    if (!re || !(*re > 0)) {
        return usage("--re must be the ohmmeter's reading, a number above 0");
    }
    options.re = *re;
    const QStringList massTexts = parser.values("mass");
    // Needs loadedPaths to be filled already, which is why ParseOptions sets it before calling
    // this function. Equal counts are what later lets masses be indexed by the curve's position.
    if (options.loadedPaths.size() != massTexts.size()) {
        return usage("--loaded and --mass go together");
    }
    for (const QString& text : massTexts) {
        const std::optional<double> mass = CommandLineNumber(text);
        if (!mass) {
            return usage(NumberProblem(QStringLiteral("--mass"), text));
        }
        if (!(*mass > 0)) {
            return usage("--mass must be a number of grams above 0");
        }
        options.masses.push_back(*mass);
    }
    // The assignment inside the condition is intended: it stores the diameter and tests in one go
    // whether the text was a number. Without the option the diameter stays empty, which later
    // means "not known".
    if (parser.isSet("diameter") &&
        !(options.diameter = CommandLineNumber(parser.value("diameter")))) {
        return usage(NumberProblem(QStringLiteral("--diameter"), parser.value("diameter")));
    }
    return std::nullopt;
}

// The options, or the exit status when the command is not to run.
std::optional<int> ParseOptions(const QStringList& arguments, FitOptions& options) {
    QCommandLineParser parser;
    DeclareOptions(parser);
    if (const auto exit = ParseCommandLine(parser, arguments, "fit",
                                           QStringLiteral("[OPTION...] FREE --re OHMS"))) {
        return exit;
    }
    if (parser.positionalArguments().size() != 1) {
        return UsageError("fit", "give exactly one free-air curve");
    }
    options.freePath = parser.positionalArguments().front();
    options.loadedPaths = parser.values("loaded");
    if (const auto exit = ReadNumbers(parser, options)) {
        return exit;
    }
    if (parser.isSet("plot")) {
        // Lower-cased, so "fit.PNG" is accepted. Checking the name here means that a picture which
        // could not be written is refused before any curve is read or fitted.
        const QString suffix = QFileInfo(parser.value("plot")).suffix().toLower();
        if (suffix != "png" && suffix != "svg") {
            return UsageError("fit", "--plot writes .png or .svg, not '." + suffix + "'");
        }
        if (suffix == "svg" && !CanDrawSvg) {
            return UsageError("fit", "--plot: this build cannot write .svg pictures; write a .png");
        }
        options.plotPath = parser.value("plot");
    }
    if (parser.isSet("output")) {
        options.outputPath = parser.value("output");
    }
    return std::nullopt;
}

// Reads the curves and their readings, saying how each file was read.
workflow::DriverCurves LoadDriver(const FitOptions& options) {
    sweep::Curve free = LoadCurve(options.freePath);
    PrintHowRead(options.freePath.toStdString(), free);
    // All files are read before any curve is evaluated, so a mistyped path among the --loaded ones
    // shows up first.
    std::vector<sweep::Curve> loaded;
    for (const QString& path : options.loadedPaths) {
        loaded.push_back(LoadCurve(path));
        PrintHowRead(path.toStdString(), loaded.back());
    }
    workflow::DriverCurves curves;
    // Has to be set before the curves go in: SetFreeCurve and AddWeightedCurve are handed no Re of
    // their own and can find it only here.
    curves.re = options.re;
    try {
        workflow::SetFreeCurve(curves, std::move(free));
    } catch (const sweep::CurveError& error) {
        throw InputFailure{options.freePath.toStdString() + ": " + error.what()};
    }
    // The index ties curve, mass and path together, so the three lists must keep the order of the
    // command line. The curve is moved out of loaded, while the path stays available for the error
    // message.
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        try {
            workflow::AddWeightedCurve(curves, std::move(loaded[i]), options.masses[i]);
        } catch (const sweep::CurveError& error) {
            throw InputFailure{options.loadedPaths[static_cast<int>(i)].toStdString() + ": " +
                               error.what()};
        }
    }
    return curves;
}

// The fit of all the curves, with what it says against the readings; refuses a Poor one.
double LowestFrequency(const workflow::DriverCurves& curves) {
    // Takes the first point of each curve as its lowest, which relies on points that are not empty
    // and run from low to high frequency. Curves starting at 10 Hz and 8 Hz give 8.
    double lowest = curves.free->points.front().frequency;
    for (const workflow::LoadedCurve& loaded : curves.weighted) {
        lowest = std::min(lowest, loaded.curve.points.front().frequency);
    }
    return lowest;
}

sweep::ModelFit FitAndPrint(const workflow::DriverCurves& curves, const std::string& freeName) {
    sweep::ModelFit fit;
    try {
        fit = workflow::FitCurves(curves);
    } catch (const sweep::CurveError& error) {
        throw InputFailure{freeName + ": " + error.what()};
    }
    // Printed before the fit is judged, so the hand readings still reach the user when a Poor fit
    // ends the command further down.
    PrintReadings(curves.readings, curves.re);
    PrintReadingsMms(curves);
    const std::vector<sweep::WeightedCurve> weighted = workflow::FittedWeights(curves);
    const workflow::CurveChecks checks =
        workflow::CheckCurves(&*curves.free, curves.readings, curves.re, weighted, fit);
    PrintReCheck(checks.re, curves.re);
    // Throwing here keeps the fitted parameters from being printed, and it also leaves Run before
    // the picture and the parameter file, so nothing is written from such a fit.
    if (fit.rating == sweep::FitRating::Poor) {
        throw InputFailure{
            freeName + ": the model does not fit the curve" +
            std::string(weighted.empty() ? "" : "s") + " (Poor): its residual is " + Residual(fit) +
            ", more than " + Text(sweep::PoorRatio) + " times the larger of the noise and " +
            Text(100 * sweep::NoiseFloor) +
            " %; no fitted parameters are given. Check Re, the phase's unit and that the "
            "curve is one driver's, in free air (or with the weights)"};
    }
    // The free-air curve is not part of weighted, hence the 1: with two weighted curves the line
    // says 3.
    PrintFit(fit, 1 + weighted.size(), LowestFrequency(curves));
    PrintCoilModelSpread(*curves.free, weighted, curves.readings, curves.re, fit);
    if (fit.rating == sweep::FitRating::Fair) {
        Warn("the fit is only Fair (residual " + Residual(fit) +
             "): its parameters may be off by more than their uncertainties say");
    }
    PrintComparison(checks.comparisons);
    PrintForceFactor(checks.forceFactor);
    return fit;
}

void WritePlot(const QString& plotPath, const QString& freePath,
               const workflow::DriverCurves& curves, const sweep::ModelFit& fit) {
    // ParseOptions has let only .png and .svg through, so anything that is not .svg is drawn as a
    // PNG. The comparison ignores case, as the check there does.
    const bool svg = plotPath.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
    std::vector<FitPlotCurve> weightedPlots;
    for (const workflow::LoadedCurve& loaded : curves.weighted) {
        // Holds a pointer to the curve, not a copy, so curves must stay alive and unmoved until
        // DrawFitPlot has returned.
        weightedPlots.push_back({&loaded.curve, loaded.mass});
    }
    const QByteArray bytes = DrawFitPlot(svg, QFileInfo(freePath).fileName(), *curves.free,
                                         curves.readings, fit, weightedPlots);
    // The length is passed along because a PNG contains zero bytes, at which a plain C string
    // would end.
    files::WriteWholeFile(files::PathFromQt(plotPath),
                          std::string_view(bytes.constData(), bytes.size()));
    Line("Picture " + plotPath.toStdString());
}

void Run(const FitOptions& options) {
    const workflow::DriverCurves curves = LoadDriver(options);
    const sweep::ModelFit fit = FitAndPrint(curves, options.freePath.toStdString());
    // The picture comes before the parameter file, so a failure to write it ends the command
    // without a parameter file.
    if (options.plotPath) {
        WritePlot(*options.plotPath, options.freePath, curves, fit);
    }
    if (options.outputPath) {
        // What the window's fields get from the same curves.
        WriteParameterFile(*options.outputPath, QFileInfo(options.freePath).completeBaseName(),
                           options.re, options.diameter, workflow::DecideFields(curves, fit));
    }
}

} // namespace

int Fit(const QStringList& arguments) {
    FitOptions options;
    // A status here means that the command is not to run, after a usage error for example, so no
    // curve has been touched.
    if (const auto exit = ParseOptions(arguments, options)) {
        return *exit;
    }
    try {
        Run(options);
    } catch (const InputFailure& failure) {
        // The message already starts with the curve's path, put there where the failure was turned
        // into an InputFailure. The handler below takes calc::Failure, which writing an output
        // file can raise.
        CommandError("fit", failure.message);
        return ExitSomeInputFailed;
    } catch (const calc::Failure& failure) {
        CommandError("fit", failure.what());
        return ExitSomeInputFailed;
    }
    // Warnings do not change this: a Fair fit, a contradicted Re or readings that disagree with
    // the fit still end in success, so a script that cares has to look at standard error.
    return ExitSuccess;
}

} // namespace vufelor::cli
