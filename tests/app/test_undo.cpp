// Undo and redo through the window's controls: each action is one step,
// and undo shows the lines, the pages' selections and the clipboard of the
// state before it, with one publish.
#include "symbol_string.h"
#include "undo_history.h"
#include "window_driver.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace drive;

namespace {

// What the drafter sees of the document: both lines, every builder control,
// composite mode and what the clipboard offers.
QStringList seen(const WindowControls &ui) {
    QStringList s{ui.TopDisplayEdit->text(), ui.BottomDisplayEdit->text(),
                  ui.DiaCheckbox->isChecked() ? "dia" : "-", ui.ToleranceText->text(),
                  ui.ImageOnly->isChecked() ? "composite" : "-"};
    for (QComboBox *c :
         {ui.SymbolCombobox, ui.ConditionCombobox, ui.Datum1Combobox, ui.DatumCond1ComboBox,
          ui.Datum2Combobox, ui.DatumCond2ComboBox, ui.Datum3Combobox, ui.DatumCond3ComboBox,
          ui.Composite, ui.WeldFrontCombo, ui.WeldTypeCombo, ui.WeldEndCombo})
        s << c->currentText();
    for (QLineEdit *e : {ui.BeforeAbove, ui.BeforeBelow, ui.AfterAbove, ui.AfterBelow})
        s << e->text();
    // The Extras page, once it is built.
    const QWidget *extras = ui.SymbolTabControl->widget(5);
    if (const auto *kind = extras->findChild<QComboBox *>(QStringLiteral("CompanionKind")))
        s << kind->currentText()
          << extras->findChild<QLineEdit *>(QStringLiteral("BasicValue"))->text();
    s << (clipboard_has_picture() ? QStringLiteral("picture %1").arg(clipboard_picture().width())
                                  : QGuiApplication::clipboard()->text());
    return s;
}

// Keys as the window system gives them: to the widget with the focus, after
// the shortcuts had their say. A list's closed pop-up may have taken the
// window's activation along.
void press_in_window(QWidget *window, QKeyCombination keys) {
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window->windowHandle(), keys.key(), keys.keyboardModifiers());
    QCoreApplication::processEvents();
}

} // namespace

class TestUndo : public QObject {
    Q_OBJECT

    QTemporaryDir home;
    MainWindow *form = nullptr;
    WindowControls ui;

    void build_worked_frame() {
        choose_text(ui.SymbolCombobox, u({0x00FB}));
        click(ui.DiaCheckbox);
        type(ui.ToleranceText, QStringLiteral(".005"));
        choose_text(ui.ConditionCombobox, u({0x00DE}));
        choose_text(ui.Datum1Combobox, QStringLiteral("A"));
        choose_text(ui.Datum2Combobox, QStringLiteral("B"));
    }

private slots:
    void initTestCase() {
        QVERIFY(home.isValid());
        qputenv("HOME", home.path().toLocal8Bit());
    }

    void init() {
        QFile::remove(home.filePath(QStringLiteral("SorvikWizard.ini")));
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        form = new MainWindow;
        ui = WindowControls(form);
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form));
    }

    void cleanup() {
        delete form;
        form = nullptr;
    }

    void each_action_is_one_step_data() {
        QTest::addColumn<QString>("action");
        for (const char *action :
             {"characteristic", "diameter", "tolerance typed", "datum", "palette symbol", "clear",
              "typing in the line", "quick entry composite", "composite switch", "composite symbol",
              "bottom line frame", "weld type", "weld text typed", "extras kind",
              "extras value typed"})
            QTest::newRow(action) << QString::fromLatin1(action);
    }
    void each_action_is_one_step() {
        QFETCH(QString, action);
        build_worked_frame();
        if (action == "composite symbol" || action == "bottom line frame") {
            ui.SymbolTabControl->setCurrentIndex(4);
            click(ui.ImageOnly);
        }
        if (action.startsWith(u"extras"))
            ui.SymbolTabControl->setCurrentIndex(5); // the page is built when first shown
        if (action == "extras value typed") {
            choose(form->findChild<QComboBox *>(QStringLiteral("CompanionKind")), 2);
        }
        ui.SymbolTabControl->setCurrentIndex(0);
        const QStringList before = seen(ui);

        if (action == "characteristic") {
            choose(ui.SymbolCombobox, 3);
        } else if (action == "diameter") {
            click(ui.DiaCheckbox);
        } else if (action == "tolerance typed") {
            type(ui.ToleranceText, QStringLiteral("12"));
        } else if (action == "datum") {
            choose_text(ui.Datum3Combobox, QStringLiteral("C"));
        } else if (action == "palette symbol") {
            ui.SymbolTabControl->setCurrentIndex(1);
            click(form->findChild<QToolButton *>(QStringLiteral("SpeedButton1")));
        } else if (action == "clear") {
            click(ui.ClearButton);
        } else if (action == "typing in the line") {
            type(ui.TopDisplayEdit, QStringLiteral("abc"));
        } else if (action == "quick entry composite") {
            type(ui.QuickEntry, QStringLiteral("pos dia .010 M | A | B | C ; dia .004 M | A"));
            QTest::keyClick(ui.QuickEntry, Qt::Key_Return);
        } else if (action == "composite switch") {
            ui.SymbolTabControl->setCurrentIndex(4);
            click(ui.ImageOnly);
        } else if (action == "composite symbol") {
            choose(ui.Composite, 2);
        } else if (action == "bottom line frame") {
            click_tab(ui.EditTabControl, 1);
            choose(ui.SymbolCombobox, 5);
        } else if (action == "weld type") {
            click_tab(ui.SymbolTabControl, 3);
            choose(ui.WeldTypeCombo, 3);
        } else if (action == "weld text typed") {
            click_tab(ui.SymbolTabControl, 3);
            type(ui.AfterBelow, QStringLiteral("2-5"));
        } else if (action == "extras kind") {
            click_tab(ui.SymbolTabControl, 5);
            choose(form->findChild<QComboBox *>(QStringLiteral("CompanionKind")), 2);
        } else if (action == "extras value typed") {
            click_tab(ui.SymbolTabControl, 5);
            type(form->findChild<QLineEdit *>(QStringLiteral("BasicValue")), QStringLiteral("7"));
        }
        QCoreApplication::processEvents();
        const QStringList after = seen(ui);
        QVERIFY(after != before);

        QSignalSpy published(&form->publisher(), &Publisher::published);
        press_in_window(form, Qt::CTRL | Qt::Key_Z);
        QCOMPARE(seen(ui), before);
        QCOMPARE(published.size(), 1);

        published.clear();
        press_in_window(form, Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
        QCOMPARE(seen(ui), after);
        QCOMPARE(published.size(), 1);
    }

    // Typing pauses make steps; a new change drops what was undone.
    void typing_steps_and_redo_dropped() {
        type(ui.TopDisplayEdit, QStringLiteral("ab"));
        QTest::qWait(UndoHistory::typing_pause_ms + 100);
        type(ui.TopDisplayEdit, QStringLiteral("cd"));
        QCOMPARE(ui.TopDisplayEdit->text(), QStringLiteral("abcd"));
        press_in_window(form, Qt::CTRL | Qt::Key_Z);
        QCOMPARE(ui.TopDisplayEdit->text(), QStringLiteral("ab"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("ab"));
        type(ui.TopDisplayEdit, QStringLiteral("x"));
        press_in_window(form, Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
        QCOMPARE(ui.TopDisplayEdit->text(), QStringLiteral("abx"));
        press_in_window(form, Qt::CTRL | Qt::Key_Z);
        press_in_window(form, Qt::CTRL | Qt::Key_Z);
        QCOMPARE(ui.TopDisplayEdit->text(), QString());
    }

    // With nothing to undo or redo the keys say so, and nothing is published.
    void nothing_to_undo_said() {
        QSignalSpy published(&form->publisher(), &Publisher::published);
        auto *status = form->findChild<QWidget *>(QStringLiteral("StatusLine"));
        QVERIFY(status);
        press_in_window(form, Qt::CTRL | Qt::Key_Z);
        QCOMPARE(status->toolTip(), QStringLiteral("Nothing to undo"));
        press_in_window(form, Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
        QCOMPARE(status->toolTip(), QStringLiteral("Nothing to redo"));
        QCOMPARE(published.size(), 0);
        // The Edit menu holds both, with their keys.
        auto *undo = form->findChild<QAction *>(QStringLiteral("UndoItem"));
        auto *redo = form->findChild<QAction *>(QStringLiteral("RedoItem"));
        QVERIFY(undo && redo);
        QCOMPARE(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(redo->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
        QVERIFY(form->findChild<QMenu *>(QStringLiteral("EditMenu"))->actions().contains(undo));
    }
};

QTEST_MAIN(TestUndo)
#include "test_undo.moc"
