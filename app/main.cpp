// Vufelor: a loudspeaker driver's Thiele–Small parameters from an ohmmeter, a signal generator
// and a small weight.
#include "ui/font_configuration.h"
#include "ui/form1.h"
#include "ui/qt_translation.h"

#include <QApplication>
#include <QTimer>

#include <string>

int main(int argc, char* argv[]) {
    // The toolkit sees only the program's name, so that no argument is taken as its option.
    int toolkitArgc = argc > 0 ? 1 : 0;
    // The first argument, unless it looks like an option, is a file to open: a parameter file or
    // an impedance curve (as vufelor-measure hands over the curve it saved), told apart as the
    // open dialog tells them; everything else is ignored.
    const std::string file = argc > 1 && argv[1][0] != '-' ? argv[1] : "";
    vufelor::ui::FontConfigurationLoader fontConfiguration;
    QApplication application(toolkitArgc, argv);
    vufelor::ui::LoadQtTranslation(application);
    fontConfiguration.wait();
    TForm1 Form1;
    Form1.show();
    // Once the window is up, so that what opening it asks or says stands over the window.
    if (!file.empty()) {
        QTimer::singleShot(0, &Form1, [&Form1, &file] { Form1.openFileNamedAtStart(file); });
    }
    return application.exec();
}
