// Sorvik Wizard: composes tolerance frames and welding symbols in the Sorvik
// symbol font and keeps the result on the clipboard.
#include "bundled_font.h"
#include "main_window.h"
#include "startup_report.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sorvik Wizard"));
    QApplication::setApplicationVersion(QStringLiteral(SORVIK_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("sorvik-wizard"));
    // Without the font the program still runs, in the default font.
    register_bundled_font(QCoreApplication::applicationDirPath());
    MainWindow window;
    report_startup_when_asked(&window);
    window.show();
    return app.exec();
}
