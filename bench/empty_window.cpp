// The floor of any Qt program's start-up: one empty window of the main window's size.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(713, 479);
    window.show();
    return application.exec();
}
