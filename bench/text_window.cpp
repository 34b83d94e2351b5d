// A second reference for start-up: the same empty window with one line of text. Text brings in
// fontconfig, FreeType and HarfBuzz, which every window that shows a word pays for.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(713, 479);
    QLabel label(QStringLiteral("Вуфелор"), &window);
    window.show();
    return application.exec();
}
