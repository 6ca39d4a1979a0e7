// History and Favourites through the window: every published callout kept,
// most recent first, across a restart; a favourite pinned and named; a
// callout put back with one publish; a file that cannot be written
// reported, with nothing lost.
#include "file_size_limit.h"
#include "history_file.h"
#include "history_popup.h"
#include "window_driver.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace drive;

namespace {

const QString worked = QStringLiteral("|⌖|⌀.005Ⓜ|A|B|C|");
const QString composite = QStringLiteral("|⌖|⌀.010Ⓜ|A|B|C|\n|⌀.004Ⓜ|A|");
const QString weld = QStringLiteral("weld Tail | Fillet weld, arrow side | | after below 2-5");

QStringList callouts(const CalloutHistory &h) {
    QStringList out;
    for (const HistoryEntry &e : h.entries())
        out << (e.favourite ? QStringLiteral("*") + e.name + u':' : QString()) + e.callout;
    return out;
}

// Keys as the window system gives them, shortcuts first.
void press(QWidget *w, QKeyCombination keys) {
    QTest::keyClick(w->window()->windowHandle(), keys.key(), keys.keyboardModifiers());
    QCoreApplication::processEvents();
}

} // namespace

class TestHistory : public QObject {
    Q_OBJECT

    QTemporaryDir home;
    MainWindow *form = nullptr;
    WindowControls ui;
    RecordingDialogs *dialogs = nullptr;

    void start() {
        auto recording = std::make_unique<RecordingDialogs>();
        dialogs = recording.get();
        form = new MainWindow(programFontPlatform(), std::move(recording));
        ui = WindowControls(form);
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form));
    }

    void enter(const QString &callout) {
        ui.SymbolTabControl->setCurrentIndex(0);
        ui.QuickEntry->setFocus();
        ui.QuickEntry->selectAll();
        QTest::keyClicks(ui.QuickEntry, callout);
        QTest::keyClick(ui.QuickEntry, Qt::Key_Return);
    }

    HistoryPopup *open_popup() {
        press(QApplication::focusWidget(), Qt::CTRL | Qt::Key_H);
        auto *popup = form->findChild<HistoryPopup *>();
        if (popup && !QTest::qWaitFor([&] { return popup->isVisible(); }))
            return nullptr;
        return popup;
    }

    QString status() const {
        return form->findChild<QWidget *>(QStringLiteral("StatusLine"))->toolTip();
    }

private slots:
    void initTestCase() {
        QVERIFY(home.isValid());
        qputenv("HOME", home.path().toLocal8Bit());
    }

    void init() {
        QFile::remove(home.filePath(QStringLiteral("SorvikWizard.ini")));
        QFile::remove(home.filePath(history_file_name));
        start();
    }

    void cleanup() {
        delete form;
        form = nullptr;
    }

    // Each callout from the quick entry, the builder or the Weld page, kept
    // across a restart; hand-typed lines are not callouts.
    void kept_across_a_restart() {
        enter(QStringLiteral("pos dia .005 M | A | B | C"));
        enter(QStringLiteral("weld tail | fillet, arrow side | | after below 2-5"));
        enter(QStringLiteral("pos dia .005 M | A | B | C"));
        enter(QStringLiteral("pos dia .010 M | A | B | C ; dia .004 M | A"));
        type(ui.TopDisplayEdit, QStringLiteral("typed"));
        const QStringList expected{composite, worked, weld};
        QCOMPARE(callouts(form->history()), expected);
        form->close();
        delete form;
        start();
        QCOMPARE(callouts(form->history()), expected);
    }

    // Whole callouts entered a second apart, each of a kind the builder's
    // lists cannot all hold, are each their own entry in the file, in order.
    void quick_entries_each_kept() {
        const QStringList entered{"pos dia 0.3 M P 12 | A | B | C", "flat 0.02 CZ",
                                  "weld tail | fillet, arrow side | | after below 2-5",
                                  "target A1 point"};
        for (const QString &callout : entered) {
            enter(callout);
            QTest::qWait(1000);
        }
        QVERIFY(form->saveHistory());
        QFile file(form->historyPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList expected{"target A1 point", weld, QStringLiteral("|⏥|0.02 CZ|"),
                                   QStringLiteral("|⌖|⌀0.3ⓂⓅ12|A|B|C|")};
        QCOMPARE(callouts(CalloutHistory::fromText(file.readAll())), expected);
    }

    // List choices made in quick succession build one callout: one entry.
    void a_build_is_one_entry() {
        choose_text(ui.SymbolCombobox, QString(QChar(0x00FB)));
        choose_text(ui.Datum1Combobox, QStringLiteral("A"));
        // Without a tolerance the words ("|⌖|A|") would not read back: such
        // a frame is kept as its lines.
        const QString first = QStringLiteral("lines ") + ui.TopDisplayEdit->text();
        QCOMPARE(callouts(form->history()), QStringList{first});
        QTest::qWait(int(CalloutHistory::settle_ms) + 100);
        choose_text(ui.Datum2Combobox, QStringLiteral("B"));
        QCOMPARE(callouts(form->history()),
                 (QStringList{QStringLiteral("lines ") + ui.TopDisplayEdit->text(), first}));
    }

    // By the keyboard: Ctrl+H, arrows, a name, Enter; the callout drawn and
    // in words; back in the builder with one publish.
    void pick_and_pin_by_keyboard() {
        enter(QStringLiteral("pos dia .010 M | A | B | C ; dia .004 M | A"));
        enter(QStringLiteral("weld tail | fillet, arrow side | | after below 2-5"));
        ui.SymbolTabControl->setCurrentIndex(4);
        click(ui.ImageOnly);
        enter(QStringLiteral("flat .002"));
        click(ui.ClearButton);
        HistoryPopup *popup = open_popup();
        QVERIFY(popup);
        auto *list = popup->findChild<QListWidget *>(QStringLiteral("HistoryList"));
        QCOMPARE(list->count(), 3);
        QCOMPARE(QApplication::focusWidget(), list);
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(list->item(0)->text(), QStringLiteral("|⏥|.002|"));
        // Each entry's tool tip says what it means.
        QCOMPARE(list->item(0)->toolTip(),
                 QStringLiteral("Flatness: the surface lies between two parallel planes 0.002 "
                                "apart."));
        QCOMPARE(list->item(1)->toolTip(),
                 QStringLiteral("A fillet weld on the arrow side. Arrow side, after the symbol: "
                                "2-5."));
        // The composite frame is drawn as its two lines.
        QCOMPARE(callout_glyph_lines(list->item(2)->text()).size(), 2);
        press(list, Qt::Key_Down);
        press(list, Qt::Key_Down);
        auto *name = popup->findChild<QLineEdit *>(QStringLiteral("FavouriteName"));
        press(list, Qt::ALT | Qt::Key_N); // the name's key, as the README says
        QCOMPARE(QApplication::focusWidget(), name);
        QTest::keyClicks(name, QStringLiteral("Hole pattern"));
        press(name, Qt::Key_Tab);
        QCOMPARE(callouts(form->history())[2], "*Hole pattern:" + composite);
        // Favourites come first, saved at once.
        QCOMPARE(list->item(0)->text(), composite);
        QVERIFY(QFile(form->historyPath()).open(QIODevice::ReadOnly));
        QCOMPARE(callouts(load_history(form->historyPath()).history), callouts(form->history()));

        QSignalSpy published(&form->publisher(), &Publisher::published);
        list->setFocus();
        list->setCurrentRow(0);
        press(list, Qt::Key_Return);
        QTRY_VERIFY(!popup->isVisible());
        QCOMPARE(published.size(), 1);
        QVERIFY(ui.ImageOnly->isChecked());
        QCOMPARE(form->document().callout().lower.datums[0].letter, u'A');
        QCOMPARE(form->focusWidget(), ui.TopDisplayEdit);
        // One undo step takes it back.
        press(ui.TopDisplayEdit, Qt::CTRL | Qt::Key_Z);
        QVERIFY(ui.TopDisplayEdit->text().isEmpty());
    }

    // By the mouse: a double click; Delete removes an entry.
    void pick_by_mouse_and_remove() {
        enter(QStringLiteral("weld tail | fillet, arrow side | | after below 2-5"));
        enter(QStringLiteral("flat .002"));
        HistoryPopup *popup = open_popup();
        QVERIFY(popup);
        auto *list = popup->findChild<QListWidget *>(QStringLiteral("HistoryList"));
        press(list, Qt::Key_Delete);
        QCOMPARE(callouts(form->history()), QStringList{weld});
        QCOMPARE(list->count(), 1);
        QSignalSpy published(&form->publisher(), &Publisher::published);
        const QPoint at = list->visualItemRect(list->item(0)).center();
        // As the window system sends a double click: a click, then the second press.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QTRY_VERIFY(!popup->isVisible());
        QCOMPARE(published.size(), 1);
        QCOMPARE(ui.SymbolTabControl->currentIndex(), 3);
        QCOMPARE(ui.AfterBelow->text(), QStringLiteral("2-5"));
    }

    // A full disk: the failure is said, the old file stays whole, the history
    // is kept and written once the disk has room.
    void full_disk_reported_nothing_lost() {
        enter(QStringLiteral("flat .002"));
        QVERIFY(form->saveHistory());
        const QByteArray saved = [&] {
            QFile f(form->historyPath());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QVERIFY(saved.contains("|⏥|.002|"));
        enter(QStringLiteral("pos dia .005 M | A | B | C"));
        {
            const FileSizeLimit full(16);
            QVERIFY(!form->saveHistory());
        }
        QVERIFY2(status().startsWith("History not saved to " + form->historyPath() + ": "),
                 qPrintable(status()));
        QFile f(form->historyPath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), saved);
        QCOMPARE(callouts(form->history()), (QStringList{worked, "|⏥|.002|"}));
        // At close the failure is a message box.
        {
            const FileSizeLimit full(16);
            form->close();
        }
        QCOMPARE(dialogs->messages.size(), 1);
        QVERIFY(dialogs->messages[0].startsWith("The history was not saved.\n"));
        QVERIFY(form->saveHistory());
        QCOMPARE(callouts(load_history(form->historyPath()).history),
                 (QStringList{worked, "|⏥|.002|"}));
    }

    // A history file that cannot be read is left as it is.
    void unreadable_file_left_alone() {
        delete form;
        QVERIFY(QDir(home.path()).mkdir(history_file_name));
        start();
        enter(QStringLiteral("flat .002"));
        QVERIFY(!form->saveHistory());
        QVERIFY(status().contains("not a file"));
        QVERIFY(QFileInfo(form->historyPath()).isDir());
        HistoryPopup *popup = open_popup();
        QVERIFY(popup);
        QVERIFY(popup->findChild<QLabel *>(QStringLiteral("HistoryProblem"))->isVisibleTo(popup));
        popup->close();
        delete form;
        form = nullptr;
        QVERIFY(QDir(home.path()).rmdir(history_file_name));
        start();
    }
};

QTEST_MAIN(TestHistory)
#include "test_history.moc"
