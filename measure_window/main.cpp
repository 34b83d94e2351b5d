// vufelor-measure: the impedance curve measured with a sound card, in its own window.
#include "measure_window/measure_window.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // The file dialog in Russian too.
    QTranslator qtTranslation;
    if (qtTranslation.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        application.installTranslator(&qtTranslation);
    }
    vufelor::measure_window::MeasureWindow window;
    window.resize(760, 640);
    window.show();
    return application.exec();
}
