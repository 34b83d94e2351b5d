// vufelor-cli export: parameter files as the driver files of enclosure-design programs.
#include "analysis/driver_report.h"
#include "analysis/program_steps.h"
#include "calc/failure.h"
#include "cli/commands.h"
#include "cli/input_files.h"
#include "cli/messages.h"
#include "cli/standard_options.h"
#include "exchange/export_refused.h"
#include "exchange/exported_driver.h"
#include "exchange/qspeakers_project.h"
#include "exchange/recomputed_record.h"
#include "exchange/winisd_driver.h"
#include "files/file_io.h"
#include "report/report_writers.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <functional>
#include <string>

namespace vufelor::cli {
namespace {

// One output format: its --format name, the extension of the files it writes, what it cannot
// keep of a model name, and the writer from a recomputed driver to the file's bytes.
struct Format {
    const char* name;
    const char* extension;
    const char* nameLimits;
    // The recomputed driver and the parameter file it came from (the system's bytes).
    std::function<std::string(const SpeakerRecord&, const std::string&)> write;
};

// The same document as "vufelor-cli report" writes for the file, with one driver in it.
report::FileReport ReportOf(const std::string& path) {
    const analysis::Resolutions resolutions = analysis::DefaultResolutions();
    return {path, analysis::AnalyseParameterFile(ReadWholeFile(path), resolutions)};
}

const Format Formats[] = {
    {"qspeakers", "qsp", "a QSpeakers model cannot hold line breaks, tabs or control characters",
     [](const SpeakerRecord& record, const std::string&) {
         return QSpeakersProject(DriverFromRecord(record));
     }},
    {"wdr", "wdr",
     "a WinISD driver file holds only printable ASCII (no non-Latin letters, no line breaks)",
     [](const SpeakerRecord& record, const std::string&) {
         return WinIsdDriver(DriverFromRecord(record));
     }},
    {"json", "json", "",
     [](const SpeakerRecord&, const std::string& path) {
         return report::JsonDocument(ReportOf(path), analysis::DefaultResolutions());
     }},
    {"csv", "csv", "",
     [](const SpeakerRecord&, const std::string& path) {
         return report::CsvDocument(ReportOf(path));
     }},
};

const Format* FindFormat(const QString& name) {
    for (const Format& format : Formats) {
        if (name == QLatin1String(format.name))
            return &format;
    }
    return nullptr;
}

QString FormatNames() {
    QStringList names;
    for (const Format& format : Formats)
        names << QLatin1String(format.name);
    return names.join(QLatin1Char('|'));
}

// Where a file's export goes: next to it with the format's extension in place of its own, into
// the folder -o names, or to -o itself when it names a file for the one input.
QString OutputPath(const QString& input, const QString& output, bool oneInput,
                   const Format& format) {
    const QFileInfo source(input);
    const QString name = source.completeBaseName() + QLatin1Char('.') + format.extension;
    if (output.isEmpty())
        return source.dir().filePath(name);
    if (oneInput && !QFileInfo(output).isDir())
        return output;
    return QDir(output).filePath(name);
}

std::string Phrase(const ExportRefused& refused, const Format& format) {
    if (refused.reason() == ExportRefused::Reason::NameNotAllowed)
        return std::string("the model name cannot be exported: ") + format.nameLimits;
    return refused.subject() + " cannot be computed from these results (not a finite number)";
}

// Exports one file; says what went wrong on standard error and returns false.
bool ExportOne(const QString& input, const QString& outputPath, const Format& format) {
    const std::string path = QFile::encodeName(input).toStdString();
    try {
        ReadParameterFileInput(input); // refuses a folder, a curve or a file without readings
        FieldTable fields;
        const SpeakerRecord record = RecomputeFromFile(path, fields);
        switch (analysis::StepStillToRun(fields)) {
        case analysis::MissingStep::Electrical:
            throw Failure("the electrical step (Re, Rmax, diameter, Z at 1 kHz) fails on its "
                          "inputs");
        case analysis::MissingStep::Mechanical:
            throw Failure("the mechanical step (Fs, F1, F2, added mass, loaded Fs) fails on its "
                          "inputs");
        case analysis::MissingStep::None:
            break;
        }
        WriteWholeFile(QFile::encodeName(outputPath).toStdString(), format.write(record, path));
        std::printf("%s\n", qUtf8Printable(outputPath));
        return true;
    } catch (const ExportRefused& refused) {
        FileError("export", input, Phrase(refused, format));
    } catch (const Failure& failure) {
        FileError("export", input, failure.what());
    }
    return false;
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
        QStringLiteral("Output file (one input) or folder (any number of inputs)."),
        QStringLiteral("out"));
    parser.addOption(format);
    parser.addOption(output);
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Parameter files."),
                                 QStringLiteral("FILE..."));
    if (const auto exit = ParseCommandLine(parser, arguments, "export",
                                           QStringLiteral("--format NAME [-o OUT] FILE...")))
        return *exit;
    const Format* chosen = FindFormat(parser.value(format));
    const QStringList inputs = parser.positionalArguments();
    if (chosen == nullptr)
        return UsageError("export", QStringLiteral("--format must be one of ") + FormatNames());
    if (inputs.isEmpty())
        return UsageError("export", QStringLiteral("no parameter file given"));
    const QString out = parser.value(output);
    if (inputs.size() > 1 && !out.isEmpty() && !QFileInfo(out).isDir()) {
        return UsageError("export", QStringLiteral("with several files, -o must name a folder"));
    }

    bool allExported = true;
    for (const QString& input : inputs) {
        const QString target = OutputPath(input, out, inputs.size() == 1, *chosen);
        if (QFileInfo(target).absoluteFilePath() == QFileInfo(input).absoluteFilePath()) {
            FileError("export", input, "the export would replace the file itself");
            allExported = false;
            continue;
        }
        allExported = ExportOne(input, target, *chosen) && allExported;
    }
    return allExported ? ExitSuccess : ExitSomeInputFailed;
}

} // namespace vufelor::cli
