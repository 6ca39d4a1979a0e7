// Opening History and Favourites as Ctrl+H does, up to the list's first
// paint, with a history file of N lines in a home of its own: run under
// callgrind by bench/history_open, which counts the instructions between the
// two marks. Checks first that the list shows the file's entries, at most
// the kept thousand, most recent first.
#include "callout_history.h"
#include "history_file.h"
#include "main_window.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <valgrind/callgrind.h>

namespace {

QString entry_text(int i) {
    return i % 2
               ? QStringLiteral("|⌖|⌀.%1Ⓜ|A|B|C|").arg(i, 5, 10, QChar(u'0'))
               : QStringLiteral("weld Tail | Fillet weld, arrow side | | after below %1-5").arg(i);
}

// The first paint of the list's rows: a paint of the viewport once the
// newest entry has its place in it.
class PaintSeen : public QObject {
public:
    QListWidget *list = nullptr;
    bool seen = false;

protected:
    bool eventFilter(QObject *object, QEvent *event) override {
        if (list && object == list->viewport() && event->type() == QEvent::Paint &&
            list->count() > 0 &&
            list->viewport()->rect().intersects(list->visualItemRect(list->item(0))))
            seen = true;
        return false;
    }
};

} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    const int lines = argc == 2 ? QByteArray(argv[1]).toInt() : 0;
    if (lines <= 0) {
        std::fprintf(stderr, "usage: %s LINES\n", argv[0]);
        return 2;
    }
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    QFile file(home.filePath(history_file_name));
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    for (int i = 0; i < lines; ++i)
        file.write(entry_text(i).toUtf8() + '\n');
    file.close();

    MainWindow window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    QTest::qWait(50);

    PaintSeen paint;
    app.installEventFilter(&paint);
    CALLGRIND_START_INSTRUMENTATION;
    window.findChild<QAction *>(QStringLiteral("HistoryItem"))->trigger();
    auto *list = window.findChild<QListWidget *>(QStringLiteral("HistoryList"));
    if (list) {
        paint.list = list;
        while (!paint.seen)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    CALLGRIND_STOP_INSTRUMENTATION;

    const int kept = std::min(lines, int(CalloutHistory::max_entries));
    if (!list || list->count() != kept || list->item(0)->text() != entry_text(0) ||
        list->item(kept - 1)->text() != entry_text(kept - 1)) {
        std::fprintf(stderr, "the list does not show the file's first %d entries\n", kept);
        return 1;
    }
    std::printf("%d lines in the file, %d entries shown, from %s to %s\n", lines, kept,
                qPrintable(list->item(0)->text()), qPrintable(list->item(kept - 1)->text()));
    return 0;
}
