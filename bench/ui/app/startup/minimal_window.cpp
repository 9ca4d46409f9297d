// The yardstick of the start-up benchmark: a Qt Widgets program showing one empty window.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(498, 416);
    window.show();
    return QApplication::exec();
}
