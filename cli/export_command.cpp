// vufelor-cli export: parameter files as the driver files of enclosure-design programs.
#include "analysis/driver_report.h"
#include "analysis/window_steps.h"
#include "calc/failure.h"
#include "cli/commands.h"
#include "cli/input_files.h"
#include "cli/messages.h"
#include "cli/standard_options.h"
#include "exchange/export_formats.h"
#include "exchange/export_refused.h"
#include "exchange/transliteration.h"
#include "files/file_io.h"
#include "files/qt_path.h"
#include "report/report_writers.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace vufelor::cli {
namespace {

// Recomputes parameter files and writes them in a chosen export format. Export settles the format
// and the targets, then sends each input through ExportOne, or gathers several into one CSV table
// with ExportTable. Both get their results from Computed, which reports its own failures and
// returns nothing, so callers skip such a file without a second message. One bad input does not
// stop the others; it only turns the exit status into ExitSomeInputFailed.
constexpr analysis::RunStepsFirst StepsFailed = {
    "the electrical step (Re, Rmax, diameter, Z at 1 kHz) fails on its inputs",
    "the mechanical step (Fs, F1, F2, added mass, loaded Fs) fails on its inputs"};

// Built from the ExportFormats table, so the help text and the usage error list a format as soon
// as the table has it.
QString FormatNames() {
    QStringList names;
    for (const exchange::ExportFormat& format : exchange::ExportFormats) {
        names << QString::fromUtf8(format.name.data(), qsizetype(format.name.size()));
    }
    return names.join(QLatin1Char('|'));
}

void Complain(const QString& input, const std::string& message) {
    FileError("export", input, message);
}

// Where a file's export goes: next to it with the format's extension in place of its own, into
// the folder -o names, or to -o itself when it names a file for the one input.
QString OutputPath(const QString& input, const QString& output, bool oneInput,
                   const exchange::ExportFormat& format) {
    const QFileInfo source(input);
    // completeBaseName drops only the last suffix, so "woofer.v2.txt" exported with the extension
    // "csv" becomes "woofer.v2.csv" and keeps its middle part.
    const QString name =
        source.completeBaseName() + QLatin1Char('.') +
        QString::fromUtf8(format.extension.data(), qsizetype(format.extension.size()));
    if (output.isEmpty()) {
        return source.dir().filePath(name);
    }
    // A path that does not exist yet is no folder, so with one input it is taken as the file to
    // create. With several inputs the name is always placed inside the folder.
    if (oneInput && !QFileInfo(output).isDir()) {
        return output;
    }
    return QDir(output).filePath(name);
}

// Turns a refusal into a message. A refused name is explained with the format's own limits; any
// other reason is worded as a result that is not a finite number, naming the refused subject.
std::string Phrase(const exchange::ExportRefused& refused, const exchange::ExportFormat& format) {
    if (refused.reason() == exchange::ExportRefused::Reason::NameNotAllowed) {
        return "the model name cannot be exported: " + std::string(format.nameLimits);
    }
    return refused.subject() + " cannot be computed from these results (not a finite number)";
}

// A file read and computed once, with both steps whole, or without the weight's readings for a
// format that can do without them; says what went wrong on standard error and gives nothing
// otherwise.
std::optional<analysis::FileRun> Computed(const QString& input,
                                          const exchange::ExportFormat& format) {
    try {
        analysis::FileRun run = analysis::RunParameterFile(ReadParameterFileInput(input),
                                                           analysis::DefaultResolutions());
        // True only when the report lacks the weight and the mechanical step is the one still to
        // run. If the electrical step is open too, RequireBothSteps gets the case and fails it
        // with the StepsFailed wording.
        const bool onlyWeightMissing =
            run.report.withoutWeight &&
            analysis::StepStillToRun(run.fields) == analysis::MissingStep::Mechanical;
        if (!onlyWeightMissing) {
            analysis::RequireBothSteps(run.fields, StepsFailed);
        } else if (format.needsMovingMass) {
            // Caught by the handler just below, so this refusal is printed with the input's name
            // and ends in an empty result like the other failures.
            throw calc::Failure(std::string(analysis::WithoutWeightEnglish));
        }
        return run;
    } catch (const calc::Failure& failure) {
        Complain(input, failure.what());
    }
    return std::nullopt;
}

// Exports one file; says what went wrong on standard error and returns false.
bool ExportOne(const QString& input, const QString& outputPath,
               const exchange::ExportFormat& format) {
    const std::optional<analysis::FileRun> run = Computed(input, format);
    if (!run) {
        return false;
    }
    try {
        const exchange::ExportSource source{run->record, run->report, files::PathFromQt(input)};
        // format.write has to finish before WriteWholeFile is entered, so an export refused for
        // its name or a non-finite number leaves an existing output file as it was.
        files::WriteWholeFile(files::PathFromQt(outputPath), format.write(source, format.air));
        // A changed name is only reported, on standard error: the file is already written and the
        // export still counts as done.
        const std::string written = format.writtenName(run->record.ModelName);
        if (written != run->record.ModelName) {
            Complain(input, "the model name is written as \"" + written + "\" (" +
                                std::string(exchange::TransliterationStandard) + ")");
        }
        std::printf("%s\n", qUtf8Printable(outputPath));
        return true;
    } catch (const exchange::ExportRefused& refused) {
        Complain(input, Phrase(refused, format));
    } catch (const calc::Failure& failure) {
        Complain(input, failure.what());
    }
    return false;
}

// Several files into one CSV file: one table, a line per file that computes, as "report --csv"
// prints it. Written only when at least one file gives a line.
bool ExportTable(const QStringList& inputs, const QString& outputPath,
                 const exchange::ExportFormat& format) {
    std::vector<report::FileReport> rows;
    for (const QString& input : inputs) {
        if (QFileInfo(outputPath).absoluteFilePath() == QFileInfo(input).absoluteFilePath()) {
            Complain(input, "the export would replace the file itself");
            continue;
        }
        if (std::optional<analysis::FileRun> run = Computed(input, format)) {
            // Only the report is needed for a table row, so it is moved out of the run and the
            // rest of the run is dropped.
            rows.push_back({files::PathFromQt(input), std::move(run->report)});
        }
    }
    // Each input has already had its message by now, so the failure is returned without another
    // one, and no table without rows is written.
    if (rows.empty()) {
        return false;
    }
    try {
        files::WriteWholeFile(files::PathFromQt(outputPath),
                              report::CsvDocument(rows, report::CsvStyle::Rfc4180));
    } catch (const calc::Failure& failure) {
        Complain(outputPath, failure.what());
        return false;
    }
    std::printf("%s\n", qUtf8Printable(outputPath));
    // The table may be written and the result still be false: with three inputs of which one
    // fails, two rows are saved, and 2 against 3 tells Export to return ExitSomeInputFailed.
    return rows.size() == static_cast<std::size_t>(inputs.size());
}

} // namespace

int Export(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes each parameter file's driver, with both steps recomputed, in the "
                       "format of an enclosure-design program. Without -o each output goes next "
                       "to its input, with the format's extension."));
    const QCommandLineOption format(QStringLiteral("format"),
                                    QStringLiteral("Output format: %1.").arg(FormatNames()),
                                    QStringLiteral("name"));
    const QCommandLineOption output(
        {QStringLiteral("o"), QStringLiteral("output")},
        QStringLiteral("Output file (one input; with csv, the one table of all inputs) or folder "
                       "(any number of inputs)."),
        QStringLiteral("out"));
    parser.addOption(format);
    parser.addOption(output);
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Parameter files."),
                                 QStringLiteral("FILE..."));
    if (const auto exit = ParseCommandLine(parser, arguments, "export",
                                           QStringLiteral("--format NAME [-o OUT] FILE..."))) {
        return *exit;
    }
    // The result is null for a name that is not in the table, which the check below turns into a
    // usage error before any input is read.
    const exchange::ExportFormat* chosen =
        exchange::FindExportFormat(parser.value(format).toStdString());
    const QStringList inputs = parser.positionalArguments();
    if (chosen == nullptr) {
        return UsageError("export", QStringLiteral("--format must be one of ") + FormatNames());
    }
    if (inputs.isEmpty()) {
        return UsageError("export", QStringLiteral("no parameter file given"));
    }
    const QString out = parser.value(output);
    // Also true for a path that does not exist yet. So "-o all.csv a.txt b.txt" leads to the
    // single table when the format is csv and to a usage error otherwise, while an existing folder
    // goes on to the loop below.
    const bool oneFile = !out.isEmpty() && !QFileInfo(out).isDir();
    if (inputs.size() > 1 && oneFile) {
        if (chosen->name == "csv") {
            return ExportTable(inputs, out, *chosen) ? ExitSuccess : ExitSomeInputFailed;
        }
        return UsageError("export", QStringLiteral("with several files, -o must name a folder "
                                                   "(or the one CSV table)"));
    }

    bool allExported = true;
    for (const QString& input : inputs) {
        const QString target = OutputPath(input, out, inputs.size() == 1, *chosen);
        // Compared as absolute paths, so that a relative and a full spelling of the same file
        // match. The check comes before ExportOne, since writing would destroy the parameter file
        // just read.
        if (QFileInfo(target).absoluteFilePath() == QFileInfo(input).absoluteFilePath()) {
            Complain(input, "the export would replace the file itself");
            allExported = false;
            continue;
        }
        // ExportOne stands on the left of && on purpose: the other way round, the first failure
        // would keep all later files from being exported.
        allExported = ExportOne(input, target, *chosen) && allExported;
    }
    return allExported ? ExitSuccess : ExitSomeInputFailed;
}

} // namespace vufelor::cli
