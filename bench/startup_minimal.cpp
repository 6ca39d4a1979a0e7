// The yardstick for the start-up benchmark: the least a Qt Widgets program
// does to show an empty window of the main window's client size.
#include "startup_report.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(400, 281);
    report_startup_when_asked(&window);
    window.show();
    return app.exec();
}
