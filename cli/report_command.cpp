// vufelor-cli report: the window's results for parameter files, with what the readings say
// about them.
#include "analysis/driver_report.h"
#include "calc/failure.h"
#include "cli/commands.h"
#include "cli/input_files.h"
#include "cli/messages.h"
#include "cli/standard_options.h"
#include "files/qt_path.h"
#include "pdf/report_page.h"
#include "report/report_writers.h"
#include "sweep/curve_reader.h"

#include <QCommandLineParser>
#include <QDate>

#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace vufelor::cli {
namespace {

// Text is the default and no option asks for it, so together with --pdf it means that no printed
// format was requested; Prints relies on this.
enum class Format { Text, Json, Csv };

// What Parse hands to Report. When Parse returns one, files is not empty, and a set curve implies
// a set pdf and exactly one file, which Report counts on when it gives the curve to the first
// page.
struct Options {
    Format format = Format::Text;
    std::optional<QString> pdf;
    std::optional<QString> curve;
    analysis::Resolutions resolutions = analysis::DefaultResolutions();
    QStringList files;
};

// Writes by length and not up to a terminator, so a zero byte inside a report would not cut it
// short.
void Write(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

constexpr std::string_view Command = "report";

// The error box's text: the message, and a period unless it is empty or already ends in a
// character whose code is at most that of the period.
std::string AsInErrorBox(std::string message) {
    // The cast matters for UTF-8 text: where char is signed, the last byte of a Cyrillic letter is
    // negative and would compare as below the period. By code, a message ending in "a" (97) gets a
    // period, while one ending in ")" (41) or "." (46) stays as it is.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        message += '.';
    }
    return message;
}

// "NAME=VALUE" for one reading; false when the name or the value is not one.
bool SetResolution(analysis::Resolutions& resolutions, const QString& setting) {
    // The first equals sign splits the setting: "F1=1%" gives the name "F1" and the amount "1%".
    const qsizetype equals = setting.indexOf(u'=');
    if (equals < 0) {
        return false;
    }
    const QString name = setting.left(equals);
    // The amount is parsed once, before the name is looked up. If it is not valid, the test in the
    // loop fails for every reading and the function ends in false, with the resolutions unchanged.
    const auto resolution = analysis::ParseResolution(setting.mid(equals + 1).toStdString());
    for (std::size_t i = 0; i < analysis::ReadingCount; ++i) {
        // The match is exact, including case. The symbol is read up to its terminating zero, so it
        // has to be zero-terminated. Index i serves both QuantityAt and the resolutions, so the
        // two must keep the same order.
        if (name == QString::fromUtf8(analysis::Info(analysis::QuantityAt(i)).symbol.data()) &&
            resolution) {
            resolutions[i] = *resolution;
            return true;
        }
    }
    return false;
}

// The options, or the exit status when there is nothing to report (--help, a usage error).
std::variant<Options, int> Parse(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Reads parameter files, recomputes both steps as the window does, and prints each "
        "driver's readings, results, derived parameters, checks of the readings and the "
        "standard uncertainty of every number.");
    const QCommandLineOption json("json", "Print JSON (see the man page for its schema).");
    const QCommandLineOption csv("csv", "Print CSV: a header line and one line per file.");
    const QCommandLineOption pdf("pdf", "Write the Russian one-page report of each file to OUT.",
                                 "OUT");
    const QCommandLineOption resolution(
        "resolution",
        "Set a reading's resolution: Re, Fs, Rmax, Diameter, Z1k, F1, F2, AddedMass or FsLoaded, "
        "then = and an amount in its unit (Diameter in m, AddedMass in g) or a percentage of the "
        "reading, e.g. Fs=0.5 or F1=1%. May be given many times.",
        "NAME=VALUE");
    const QCommandLineOption curve(
        "curve",
        "Draw the impedance curve that the file's readings came from (as vufelor-cli fit read "
        "them) on the PDF page, with the model. Only with --pdf and one FILE.",
        "CURVE");
    parser.addOptions({json, csv, pdf, resolution, curve});
    parser.addPositionalArgument("FILE", "Parameter files, as the window saves them.", "FILE...");
    // This has to come before the isSet and value calls below, which have answers only once the
    // command line is parsed. A status here means that the help, the version or a usage error has
    // already been printed.
    if (const auto exit =
            ParseCommandLine(parser, arguments, Command, QStringLiteral("[OPTION...] FILE..."))) {
        return *exit;
    }

    Options options;
    if (parser.isSet(json) && parser.isSet(csv)) {
        return UsageError(Command, QStringLiteral("--json and --csv exclude each other"));
    }
    options.format = parser.isSet(json)  ? Format::Json
                     : parser.isSet(csv) ? Format::Csv
                                         : Format::Text;
    if (parser.isSet(pdf)) {
        options.pdf = parser.value(pdf);
    }
    // Settings apply in the order given, over the defaults, so a repeated name keeps its last
    // amount: "Fs=0.5" followed by "Fs=1%" leaves 1%.
    for (const QString& setting : parser.values(resolution)) {
        if (!SetResolution(options.resolutions, setting)) {
            QString problem = QStringLiteral("--resolution: not a resolution: '%1'").arg(setting);
            // A decimal comma, as in "Fs=0,5", is a likely cause, so the message adds a hint.
            if (setting.contains(u',')) {
                problem += QStringLiteral(" (the command line wants a point)");
            }
            return UsageError(Command, problem);
        }
    }
    options.files = parser.positionalArguments();
    if (options.files.isEmpty()) {
        return UsageError(Command, QStringLiteral("no parameter file given"));
    }
    // Checked last because it needs both the PDF option and the number of files. One curve belongs
    // to one driver, so with two files it would be unclear whose page it goes on.
    if (parser.isSet(curve)) {
        if (!options.pdf || options.files.size() != 1) {
            return UsageError(Command, QStringLiteral("--curve draws on the PDF page of one file: "
                                                      "give --pdf and one FILE"));
        }
        options.curve = parser.value(curve);
    }
    return options;
}

// Standard output gets the reports without --pdf, or with a format asked for beside it.
bool Prints(const Options& options) {
    return !options.pdf || options.format != Format::Text;
}

// Starts the output once, before any file is read. Text has no head, so nothing is appended for
// it.
void AppendHead(std::string& out, const Options& options) {
    if (options.format == Format::Json) {
        report::AppendJsonHead(out, options.resolutions);
    }
    if (options.format == Format::Csv) {
        report::AppendCsvHeader(out);
    }
}

// Only JSON needs to know whether an entry is the first; the other formats ignore the flag.
void AppendEntry(std::string& out, Format format, const report::FileReport& entry, bool first) {
    switch (format) {
    case Format::Text:
        report::AppendText(out, entry);
        break;
    case Format::Json:
        report::AppendJsonDriver(out, entry, first);
        break;
    case Format::Csv:
        report::AppendCsvRow(out, entry);
        break;
    }
}

// One file's report; nothing, said on standard error, when the file cannot be read.
std::optional<report::FileReport> FileEntry(const QString& file,
                                            const analysis::Resolutions& resolutions) {
    // A calc::Failure costs only this file: it is reported, and the loop in Report goes on to the
    // next one. Other exception types pass through to the caller.
    try {
        return report::FileReport{
            files::PathFromQt(file),
            analysis::AnalyseParameterFile(ReadParameterFileInput(file), resolutions)};
    } catch (const calc::Failure& failure) {
        FileError(Command, file, AsInErrorBox(failure.what()));
    }
    return std::nullopt;
}

// The curve --curve names; nothing, said on standard error, when it cannot be read.
std::optional<sweep::Curve> MeasuredCurve(const QString& path) {
    // Catches any standard exception, more than FileEntry does, so a curve that cannot be read
    // still leaves the page to be written without it.
    try {
        return sweep::ReadCurve(ReadInputFile(path));
    } catch (const std::exception& error) {
        FileError(Command, path, AsInErrorBox(error.what()));
    }
    return std::nullopt;
}

// The one PDF of every page; the exit status that its failure gives, or success.
int WritePdf(const QString& path, const std::vector<pdf::ReportPage>& pages) {
    // Each unreadable file has had its own message by now, so this one speaks for the command as a
    // whole. The output path is not touched.
    if (pages.empty()) {
        CommandError(Command, "no file could be read, so no PDF was written");
        return ExitSomeInputFailed;
    }
    try {
        pdf::SaveReportPdf(files::PathFromQt(path), pages, QDate::currentDate());
    } catch (const calc::Failure& failure) {
        FileError(Command, path, AsInErrorBox(failure.what()));
        return ExitSomeInputFailed;
    }
    return ExitSuccess;
}

} // namespace

// Reports are printed file by file, while the PDF pages are collected and written together at the
// end. A file that cannot be read is skipped and remembered in the exit status, so the remaining
// files are still reported.
int Report(const QStringList& arguments) {
    const auto parsed = Parse(arguments);
    if (const int* exit = std::get_if<int>(&parsed)) {
        return *exit;
    }
    const Options& options = std::get<Options>(parsed);

    const bool print = Prints(options);
    std::string out;
    if (print) {
        AppendHead(out, options);
    }
    bool anyFailed = false;
    // Cleared only after a file has been read, not after the first one tried: if the first of
    // three files fails, the second is still the first JSON entry.
    bool first = true;
    std::vector<pdf::ReportPage> pages;
    for (const QString& file : options.files) {
        std::optional<report::FileReport> entry = FileEntry(file, options.resolutions);
        if (!entry) {
            anyFailed = true;
            continue;
        }
        if (print) {
            AppendEntry(out, options.format, *entry, first);
        }
        first = false;
        if (options.pdf) {
            // The driver is moved out of the entry, so this must stay after AppendEntry, which
            // still reads it. The empty second value is the measured curve, filled in after the
            // loop if one was asked for.
            pages.push_back({std::move(entry->driver), std::nullopt});
        }
        // Many files stream out instead of piling up.
        if (out.size() > (1 << 16)) {
            Write(out);
            out.clear();
        }
    }
    // Added even when every file failed, so that the head written at the start is still closed.
    if (print && options.format == Format::Json) {
        report::AppendJsonTail(out);
    }
    // Writes what is left below the size limit; with --pdf alone the text is empty and nothing is
    // printed.
    Write(out);
    std::fflush(stdout);

    // Parse allows a curve with one file only, so the front page is that file's. If the file
    // failed there is no page to draw on, the curve is not read, and WritePdf reports the missing
    // PDF.
    if (options.curve && !pages.empty()) {
        pages.front().measured = MeasuredCurve(*options.curve);
        // A failed curve does not stop the PDF: the page is written without it, and the exit
        // status tells of the failure.
        anyFailed = anyFailed || !pages.front().measured;
    }
    if (options.pdf) {
        if (const int status = WritePdf(*options.pdf, pages); status != ExitSuccess) {
            return status;
        }
    }
    return anyFailed ? ExitSomeInputFailed : ExitSuccess;
}

} // namespace vufelor::cli
