/*
 * Handles the part of a command line that the commands share: help, version, errors in the
 * options, and numbers. ParseCommandLine either answers the user itself and returns an exit
 * status, or returns nothing and leaves the parser filled for the command to query. Its errors go
 * through AsTyped and then UsageError.
 */
#include "cli/standard_options.h"

#include "cli/commands.h"
#include "cli/messages.h"

#include "calc/number_text.h"

#include <cstdio>
#include <string>

namespace vufelor::cli {
namespace {

// Qt names an option in its messages without the dashes the user typed ("Unknown option
// 'jsn'."); the message quotes the argument as it was typed.
QString AsTyped(QString message, const QStringList& arguments) {
    // For "Unknown option 'jsn'." the quotes are at 15 and 19, so the name is the 3 characters
    // between them. A message without two quotes is returned unchanged.
    const qsizetype open = message.indexOf(u'\'');
    const qsizetype close = message.indexOf(u'\'', open + 1);
    if (open < 0 || close < 0) {
        return message;
    }
    const QString name = message.mid(open + 1, close - open - 1);
    for (const QString& typed : arguments) {
        // Drops a value given with the option, so "--jsn=3" is compared and quoted as "--jsn".
        const QString option = typed.section(u'=', 0, 0);
        if (option == QLatin1String("--") + name || option == QLatin1Char('-') + name) {
            message.replace(open + 1, name.size(), option);
            break;
        }
    }
    return message;
}

} // namespace

QString VersionLine() {
    return QStringLiteral("vufelor-cli " VUFELOR_VERSION);
}

std::optional<int> ParseCommandLine(QCommandLineParser& parser, const QStringList& arguments,
                                    std::string_view command, const QString& synopsis) {
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("Show the program's version and exit."));
    parser.addOption(help);
    parser.addOption(version);
    // Unlike Qt's process(), parse() neither prints nor exits, so the wording and the exit status
    // stay with this program. It takes the first argument as the program's name and skips it.
    if (!parser.parse(arguments)) {
        return UsageError(command, AsTyped(parser.errorText(), arguments));
    }
    // Tested before the version, so help wins when both are given.
    if (parser.isSet(help)) {
        // The parser's usage line names the program by its full path and no command.
        QString text = parser.helpText();
        text.replace(
            0, text.indexOf(u'\n'),
            QStringLiteral("Usage: vufelor-cli %1 %2")
                .arg(QString::fromUtf8(command.data(), static_cast<qsizetype>(command.size())),
                     synopsis));
        std::fputs(text.toUtf8().constData(), stdout);
        return ExitSuccess;
    }
    if (parser.isSet(version)) {
        std::puts(VersionLine().toUtf8().constData());
        return ExitSuccess;
    }
    return std::nullopt;
}

std::optional<double> CommandLineNumber(const QString& text) {
    return calc::NumberFromText(text.toStdString());
}

QString NumberProblem(const QString& option, const QString& text) {
    QString problem = QStringLiteral("%1: '%2' is not a number").arg(option, text);
    QString pointed = text;
    pointed.replace(u',', u'.');
    // The hint appears only if changing commas to points gives a number: "6,05" suggests 6.05,
    // while "6,x" gets the plain message.
    if (text.contains(u',') && CommandLineNumber(pointed)) {
        problem += QStringLiteral(": the command line wants a point, as in %1").arg(pointed);
    }
    return problem;
}

} // namespace vufelor::cli
