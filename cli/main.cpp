// vufelor-cli: the window's calculations without the window.
#include "cli/commands.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

namespace {

const char* const Usage =
    "Usage: vufelor-cli COMMAND [OPTION...] FILE...\n"
    "\n"
    "Commands:\n"
    "  report   inputs, results, derived parameters, checks and uncertainties\n"
    "           of parameter files\n"
    "  fit      readings and model fit of a measured impedance curve\n"
    "  export   parameter files as driver files of enclosure-design programs\n"
    "  devices  the sound cards that measure can use\n"
    "  measure  an impedance curve measured with a sound card\n"
    "\n"
    "Run 'vufelor-cli COMMAND --help' for a command's options.\n";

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
        std::fprintf(stderr, "vufelor-cli: %s\n", qUtf8Printable(message));
    }
}

} // namespace

int main(int argc, char** argv) {
    // Drawing text into a PDF or a picture needs a GUI application, not a display.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qInstallMessageHandler(KeepQtQuiet);
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("vufelor-cli"));

    QStringList arguments = QGuiApplication::arguments();
    arguments.removeFirst();
    if (arguments.isEmpty() || arguments.first() == QLatin1String("--help") ||
        arguments.first() == QLatin1String("-h")) {
        std::fputs(Usage, arguments.isEmpty() ? stderr : stdout);
        return arguments.isEmpty() ? vufelor::cli::ExitUsage : vufelor::cli::ExitSuccess;
    }
    const auto command = Commands().find(arguments.first());
    if (command == Commands().end()) {
        std::fprintf(stderr, "vufelor-cli: unknown command '%s'\n\n%s",
                     qUtf8Printable(arguments.first()), Usage);
        return vufelor::cli::ExitUsage;
    }
    return command->second(arguments);
}
