// Sorvik Wizard: composes tolerance frames and welding symbols in the Sorvik
// symbol font and keeps the result on the clipboard.
#include "bundled_font.h"
#include "command_line.h"
#include "main_window.h"
#include "startup_report.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char *argv[]) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (wants_command_line(args)) {
        // No window and no display: pictures are drawn off screen. What the
        // command says goes to its own outputs; Qt's notes about the
        // session (a missing runtime folder) would only clutter them.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &m) {
            if (type == QtCriticalMsg || type == QtFatalMsg)
                fprintf(stderr, "%s\n", qPrintable(m));
        });
        QGuiApplication app(argc, argv);
        QGuiApplication::setApplicationVersion(QStringLiteral(SORVIK_VERSION));
        return run_command_line(args);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sorvik Wizard"));
    QApplication::setApplicationVersion(QStringLiteral(SORVIK_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("sorvik-wizard"));
    // Without the font the program still runs, in the default font.
    register_bundled_font(QCoreApplication::applicationDirPath());
    MainWindow window;
    reportStartupWhenAsked(&window);
    window.show();
    return app.exec();
}
