// Vufelor: a loudspeaker driver's Thiele–Small parameters from an ohmmeter, a signal generator
// and a small weight.
#include "ui/font_configuration.h"
#include "ui/form1.h"
#include "ui/qt_translation.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // The program takes no arguments: the toolkit sees only the program's name.
    int toolkitArgc = argc > 0 ? 1 : 0;
    vufelor::ui::FontConfigurationLoader fontConfiguration;
    QApplication application(toolkitArgc, argv);
    vufelor::ui::LoadQtTranslation(application);
    fontConfiguration.wait();
    TForm1 Form1;
    Form1.show();
    return application.exec();
}
