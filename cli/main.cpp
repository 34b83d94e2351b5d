// vufelor-cli: the window's calculations without the window.
#include "cli/commands.h"
#include "cli/messages.h"
#include "cli/standard_options.h"

#include <QGuiApplication>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

namespace {

const char* const Usage =
    "Usage: vufelor-cli COMMAND [OPTION...] FILE...\n"
    "       vufelor-cli --version\n"
    "\n"
    "Commands:\n"
    "  report   inputs, results, derived parameters, checks and uncertainties\n"
    "           of parameter files\n"
    "  fit      readings and model fit of a measured impedance curve\n"
    "  export   parameter files as driver files of enclosure-design programs\n"
    "  devices  the sound cards that measure can use\n"
    "  measure  an impedance curve measured with a sound card\n"
    "\n"
    "Run 'vufelor-cli COMMAND --help' for a command's options, 'man vufelor-cli-COMMAND'\n"
    "for its manual.\n";

using Command = std::function<int(const QStringList&)>;

const std::map<QString, Command>& Commands() {
    static const std::map<QString, Command> commands = {
        {QStringLiteral("report"), vufelor::cli::Report},
        {QStringLiteral("fit"), vufelor::cli::Fit},
        {QStringLiteral("export"), vufelor::cli::Export},
        {QStringLiteral("devices"), vufelor::cli::Devices},
        {QStringLiteral("measure"), vufelor::cli::Measure},
    };
    return commands;
}

// Qt's own notes (a missing runtime folder of the offscreen platform, say) are not the
// command's output; only what would end the program gets through.
void KeepQtQuiet(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        vufelor::cli::CommandError("", message.toStdString());
    }
}

} // namespace

int main(int argc, char** argv) {
    // Nothing here is ever shown on a screen: text, JSON, CSV and exports need no display, and
    // PDF pages and pictures draw offscreen. So no display is even looked for, and a DISPLAY
    // that names an unreachable server cannot stop the program. Windows always has its own
    // platform, which draws pages without showing a window.
#ifdef _WIN32
    // The same bytes as on Linux (a JSON or CSV report piped into a file equals the exported
    // file), and a console that shows the UTF-8 of file names and messages as letters.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    SetConsoleOutputCP(CP_UTF8);
#else
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    qInstallMessageHandler(KeepQtQuiet);
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("vufelor-cli"));
    QGuiApplication::setApplicationVersion(QStringLiteral(VUFELOR_VERSION));

    QStringList arguments = QGuiApplication::arguments();
    arguments.removeFirst();
    if (arguments.isEmpty()) {
        return vufelor::cli::UsageError("", QStringLiteral("no command given"));
    }
    const QString& first = arguments.first();
    if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
        std::fputs(Usage, stdout);
        return vufelor::cli::ExitSuccess;
    }
    if (first == QLatin1String("--version")) {
        std::puts(vufelor::cli::VersionLine().toUtf8().constData());
        return vufelor::cli::ExitSuccess;
    }
    const auto command = Commands().find(first);
    if (command == Commands().end()) {
        return vufelor::cli::UsageError("", QStringLiteral("unknown command '%1'").arg(first));
    }
    return command->second(arguments);
}
