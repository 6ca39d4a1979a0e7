// The yardstick for the start-up benchmark: the least a Qt Widgets program
// does to show an empty window of the main window's client size. With
// "--label" the window shows one line of text, and so pays what any program
// that draws text pays at its first paint (fontconfig, the font database, one
// font engine).
#include "startup_report.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(400, 281);
    if (argc > 1 && std::strcmp(argv[1], "--label") == 0)
        new QLabel(QStringLiteral("Tolerance"), &window);
    reportStartupWhenAsked(&window);
    window.show();
    return app.exec();
}
