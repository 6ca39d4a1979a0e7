// The window module's entry: what main() did for the window before the
// window moved out of the program's own file.
#include "window_module.h"
#include "bundled_font.h"
#include "main_window.h"
#include "startup_report.h"
#include "symbol_text.h"

#include <QApplication>
#include <QTimer>
#include <type_traits>

extern "C" __attribute__((visibility("default"))) int sorvik_window_main(int *argc, char **argv,
                                                                         const char *version) {
    QApplication app(*argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sorvik Wizard"));
    QApplication::setApplicationVersion(QString::fromUtf8(version));
    QApplication::setDesktopFileName(QStringLiteral("sorvik-wizard"));
    // Without the font the program still runs, in the default font.
    register_bundled_font(QCoreApplication::applicationDirPath());
    // Not before the first paint: every event of start-up would pass the
    // filter, and no tool tip shows before the pointer has rested a while.
    QTimer::singleShot(500, &app, [&app] { show_symbols_in_tool_tips(&app); });
    MainWindow window;
    reportStartupWhenAsked(&window);
    window.show();
    return app.exec();
}

// The declaration the program calls through must match this definition.
static_assert(std::is_same_v<WindowEntry, decltype(&sorvik_window_main)>);
