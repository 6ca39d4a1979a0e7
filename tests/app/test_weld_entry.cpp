// The Weld page's quick entry through the real main window: a welding symbol
// in words builds the Top line with one publish, a refused one changes
// nothing and says why, and Ctrl+L reaches the entry of the page shown.
#include "text_form.h"
#include "weld_words.h"
#include "window_driver.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace drive;

class TestWeldEntry : public QObject {
    Q_OBJECT

    QTemporaryDir home;
    MainWindow *form = nullptr;
    WindowControls ui;
    QLineEdit *entry = nullptr;

    void enter(const QString &callout) {
        entry->setFocus();
        entry->selectAll();
        QTest::keyClicks(entry, callout);
        QTest::keyClick(entry, Qt::Key_Return);
    }

    QWidget *control(const char *name) {
        auto *w = form->findChild<QWidget *>(QString::fromLatin1(name));
        [&] { QVERIFY2(w, name); }();
        return w;
    }

private slots:
    void initTestCase() {
        QVERIFY(home.isValid());
        qputenv("HOME", home.path().toLocal8Bit());
    }

    void init() {
        form = new MainWindow;
        ui = WindowControls(form);
        entry = form->findChild<QLineEdit *>(QStringLiteral("WeldQuickEntry"));
        QVERIFY(entry);
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form));
        click_tab(ui.SymbolTabControl, 3);
    }

    void cleanup() {
        delete form;
        form = nullptr;
    }

    // Each side's weld, the dashed line and the tail text reach the Top line
    // and the clipboard; the lists show the ends; a list changed afterwards
    // keeps the sides.
    void a_welding_symbol_in_words_builds_the_line() {
        const QString callout =
            QStringLiteral("arrow (down-left) | | tail | arrow side: fillet a5 | other side: "
                           "V s6 60° | dashed below | tail 135");
        enter(callout);
        const auto read = text_form::read_weld(QStringLiteral("weld ") + callout);
        QVERIFY(read.weld);
        const QString line = compose_weld(*read.weld);
        QCOMPARE(ui.TopDisplayEdit->text(), line);
        QCOMPARE(QGuiApplication::clipboard()->text(), line);
        QCOMPARE(ui.WeldFrontCombo->currentText(), QString(QChar(read.weld->front)));
        QCOMPARE(ui.WeldEndCombo->currentText(), QString(QChar(read.weld->end)));
        QVERIFY(entry->hasFocus());

        choose_meaning(ui.WeldFrontCombo, QStringLiteral("Arrow (up-left)"));
        WeldSelection changed = *read.weld;
        changed.front = ui.WeldFrontCombo->currentText().front().unicode();
        QCOMPARE(ui.TopDisplayEdit->text(), compose_weld(changed));
    }

    // A callout that cannot be read changes neither line nor clipboard; its
    // message stands where the findings are until the entry is edited.
    void a_refused_callout_says_why() {
        enter(QStringLiteral("arrow (down-left) | | tail | arrow side: fillet 6"));
        const QString before = ui.TopDisplayEdit->text();
        enter(QStringLiteral("| | | arrow side: fillet 6 wavy"));
        QCOMPARE(ui.TopDisplayEdit->text(), before);
        QCOMPARE(QGuiApplication::clipboard()->text(), before);
        QVERIFY2(ui.WeldFindings->toolTip().contains(QStringLiteral("“wavy”")),
                 qPrintable(ui.WeldFindings->toolTip()));
        QTest::keyClick(entry, Qt::Key_Backspace);
        QVERIFY(!ui.WeldFindings->toolTip().contains(QStringLiteral("“wavy”")));
    }

    // Ctrl+L goes to the quick entry of the page shown: the Weld page's on
    // the Weld page, the Tolerance page's from anywhere else.
    void go_to_quick_entry_follows_the_page_data() {
        QTest::addColumn<QString>("from"); // the control with the keys
        QTest::newRow("Top line") << "TopDisplayEdit";
        QTest::newRow("Weld page's text") << "AfterBelow";
        QTest::newRow("Weld page's list") << "WeldTypeCombo";
    }
    void go_to_quick_entry_follows_the_page() {
        QFETCH(QString, from);
        entry->setText(QStringLiteral("weld | | tail"));
        form->findChild<QWidget *>(from)->setFocus();
        const QString top = ui.TopDisplayEdit->text();
        QSignalSpy published(&form->publisher(), &Publisher::published);
        QTest::keyClick(form->windowHandle(), Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), entry);
        QCOMPARE(entry->selectedText(), entry->text());
        QCOMPARE(ui.TopDisplayEdit->text(), top);
        QCOMPARE(published.count(), 0);
        click_tab(ui.SymbolTabControl, 4);
        QTest::keyClick(form, Qt::Key_L, Qt::ControlModifier);
        QVERIFY(ui.QuickEntry->hasFocus());
        QCOMPARE(ui.SymbolTabControl->currentIndex(), 0);
    }

    // Each control of the "More" panel changes the document's selection
    // and the Top line; the words are the quick entry's.
    void the_more_panel_builds_the_sides_data() {
        QTest::addColumn<bool>("iso");
        QTest::addColumn<QStringList>("steps"); // control name, then item or typed text
        QTest::addColumn<QString>("words");     // the selection's fields after the lists
        QTest::newRow("arrow side")
            << false << QStringList{"ArrowSideKind", "Fillet weld", "ArrowSideDimensions", "a5"}
            << " | arrow side: fillet a5";
        QTest::newRow("both sides, count, tail")
            << false << QStringList{"OtherSideKind",       "V-groove weld",
                                    "OtherSideDimensions", "s6 60° G",
                                    "ArrowSideDimensions", "3x50(100)",
                                    "WeldTailText",        "GMAW"}
            << " | arrow side: 3 × 50 (100) | other side: V s6 60° G | tail GMAW";
        QTest::newRow("ISO dashed line")
            << true << QStringList{"OtherSideKind", "Fillet weld", "WeldDashedLine", "Below"}
            << " | other side: fillet | dashed below";
    }
    void the_more_panel_builds_the_sides() {
        QFETCH(bool, iso);
        QFETCH(QStringList, steps);
        QFETCH(QString, words);
        if (iso) {
            click_tab(ui.SymbolTabControl, 4);
            choose(ui.StandardCombo, 1);
            click_tab(ui.SymbolTabControl, 3);
        }
        QVERIFY(!control("WeldDashedLine")->isVisibleTo(form) || iso);
        click(qobject_cast<QToolButton *>(control("WeldMoreButton")));
        QVERIFY(control("WeldSidesPanel")->isVisible());
        for (qsizetype i = 0; i < steps.size(); i += 2) {
            QWidget *w = control(qPrintable(steps[i]));
            QSignalSpy published(&form->publisher(), &Publisher::published);
            if (auto *list = qobject_cast<QComboBox *>(w)) {
                choose_text(list, steps[i + 1]);
                QCOMPARE(published.count(), 1);
            } else {
                type(w, steps[i + 1]);
                QVERIFY(published.count() >= 1);
            }
        }
        const WeldSelection &weld = form->document().weld();
        QCOMPARE(weld_words::fields(weld), words);
        QCOMPARE(ui.TopDisplayEdit->text(), compose_weld(weld));
        QCOMPARE(QGuiApplication::clipboard()->text(), ui.TopDisplayEdit->text());
    }

    // The quick entry's sides show in the panel; dimensions that cannot be
    // read say why, keep what was typed and change nothing.
    void the_more_panel_shows_the_entry_and_refuses_bad_dimensions() {
        enter(QStringLiteral("| | | arrow side: bevel 6 (5) 45° flush | other side: fillet a5 "
                             "| tail 135"));
        click(qobject_cast<QToolButton *>(control("WeldMoreButton")));
        auto *arrowKind = qobject_cast<QComboBox *>(control("ArrowSideKind"));
        auto *arrow = qobject_cast<QLineEdit *>(control("ArrowSideDimensions"));
        QCOMPARE(arrowKind->currentText(), QStringLiteral("Bevel-groove weld"));
        QCOMPARE(arrow->text(), QStringLiteral("6 (5) 45° flush"));
        QCOMPARE(qobject_cast<QComboBox *>(control("OtherSideKind"))->currentText(),
                 QStringLiteral("Fillet weld"));
        QCOMPARE(qobject_cast<QLineEdit *>(control("OtherSideDimensions"))->text(),
                 QStringLiteral("a5"));
        QCOMPARE(qobject_cast<QLineEdit *>(control("WeldTailText"))->text(), QStringLiteral("135"));

        const QString top = ui.TopDisplayEdit->text();
        type(arrow, QStringLiteral(" wavy"));
        QCOMPARE(ui.TopDisplayEdit->text(), top);
        QVERIFY2(ui.WeldFindings->toolTip().contains(QStringLiteral("“wavy”")),
                 qPrintable(ui.WeldFindings->toolTip()));
        choose_meaning(ui.WeldFrontCombo, QStringLiteral("Arrow (up-left)"));
        QCOMPARE(arrow->text(), QStringLiteral("6 (5) 45° flush wavy"));
        QCOMPARE(form->document().weld().arrow_side.angle, QStringLiteral("45"));
    }
};

QTEST_MAIN(TestWeldEntry)
#include "test_weld_entry.moc"
