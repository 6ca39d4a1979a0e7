// The rule check and the text form in the window, driven through the real
// controls on the offscreen platform: findings as the builder changes, the
// standard from the Settings page, the quick entry and Copy as Unicode Text.
#include "codemap.h"
#include "symbol_string.h"
#include "text_form.h"
#include "window_driver.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace drive;

namespace {

const QString form_datum =
    QStringLiteral("✖ Form tolerances (flatness, straightness, circularity, cylindricity) take no "
                   "datum.");
const QString lower_not_smaller =
    QStringLiteral("✖ The lower segment's tolerance must be smaller than the upper segment's.");

QString clipboard_text() {
    return QGuiApplication::clipboard()->text();
}

} // namespace

class TestRuleCheck : public QObject {
    Q_OBJECT

    QTemporaryDir home;
    MainWindow *form = nullptr;
    WindowControls ui;

    void composite_mode(bool on) {
        ui.SymbolTabControl->setCurrentIndex(4);
        if (ui.ImageOnly->isChecked() != on)
            click(ui.ImageOnly);
        ui.SymbolTabControl->setCurrentIndex(0);
    }

    void start() {
        form = new MainWindow;
        ui = WindowControls(form);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }

    void enter(const QString &callout) {
        ui.QuickEntry->setFocus();
        ui.QuickEntry->selectAll();
        // Typed where it can be; other characters as a paste inserts them.
        bool ascii = true;
        for (QChar c : callout)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii)
            QTest::keyClicks(ui.QuickEntry, callout);
        else
            ui.QuickEntry->insert(callout);
        QTest::keyClick(ui.QuickEntry, Qt::Key_Return);
    }

    // The first finding as the page shows it, whole.
    static QString first(const FindingLabel *l) { return l->fullText().section(u'\n', 0, 0); }

private slots:
    void initTestCase() {
        QVERIFY(home.isValid());
        qputenv("HOME", home.path().toLocal8Bit());
    }

    void init() {
        QFile::remove(home.filePath(QStringLiteral("SorvikWizard.ini")));
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        start();
    }

    void cleanup() {
        delete form;
        form = nullptr;
    }

    // A finding appears and goes as a list changes; the check changes
    // neither line nor clipboard and publishes nothing of its own.
    void a_finding_follows_the_top_line() {
        QCOMPARE(ui.FrameFindings->text(), QString());
        choose_meaning(ui.SymbolCombobox, QStringLiteral("flatness"));
        type(ui.ToleranceText, QStringLiteral(".005"));
        QCOMPARE(ui.FrameFindings->text(), QString());
        QCOMPARE(ui.FrameFindings->toolTip(), QString());

        QSignalSpy published(&form->publisher(), &Publisher::published);
        choose_text(ui.Datum1Combobox, QStringLiteral("A"));
        QCOMPARE(published.size(), 1); // the list's own publish
        QCOMPARE(ui.FrameFindings->text(), form_datum);
        choose_text(ui.Datum2Combobox, QStringLiteral("A"));
        // Every finding in the tool tip, the first shown cut at a word.
        const QStringList all = ui.FrameFindings->toolTip().split(u'\n');
        QCOMPARE(all.size(), 2);
        QCOMPARE(all[0], form_datum);
        QVERIFY2(all[1].startsWith(QStringLiteral("✖ ")), qPrintable(all[1]));
        QVERIFY(ui.FrameFindings->isVisible());

        choose(ui.Datum2Combobox, 0);
        choose(ui.Datum1Combobox, 0);
        QCOMPARE(ui.FrameFindings->text(), QString());
        QCOMPARE(ui.FrameFindings->toolTip(), QString());
        QCOMPARE(published.size(), 4);
        QCOMPARE(clipboard_text(), ui.TopDisplayEdit->text());
    }

    // Composite mode: the Bottom line's frame is checked against the Top
    // line's, whichever line is current.
    void a_finding_follows_the_bottom_line() {
        composite_mode(true);
        choose_meaning(ui.Composite, QStringLiteral("position"));
        click(ui.DiaCheckbox);
        type(ui.ToleranceText, QStringLiteral(".010"));
        choose_text(ui.Datum1Combobox, QStringLiteral("A"));
        // The Bottom line, not built yet, is not checked until it holds something.
        QCOMPARE(ui.FrameFindings->toolTip(), QString());

        click_tab(ui.EditTabControl, 1);
        click(ui.DiaCheckbox);
        type(ui.ToleranceText, QStringLiteral(".020"));
        QCOMPARE(first(ui.FrameFindings), lower_not_smaller);
        // Back on the Top line the frames are the same: so is the finding.
        click_tab(ui.EditTabControl, 0);
        QCOMPARE(first(ui.FrameFindings), lower_not_smaller);
        click_tab(ui.EditTabControl, 1);
        ui.ToleranceText->clear();
        type(ui.ToleranceText, QStringLiteral(".004"));
        QCOMPARE(ui.FrameFindings->toolTip(), QString());

        // Out of composite mode the Bottom line is no part of the frame.
        ui.ToleranceText->clear();
        type(ui.ToleranceText, QStringLiteral(".04"));
        QCOMPARE(first(ui.FrameFindings), lower_not_smaller);
        composite_mode(false);
        QCOMPARE(ui.FrameFindings->toolTip(), QString());
    }

    void the_weld_page_checks_its_symbol() {
        click_tab(ui.SymbolTabControl, 3);
        QCOMPARE(ui.WeldFindings->text(), QString());
        type(ui.BeforeBelow, QStringLiteral("1/4"));
        QCOMPARE(ui.WeldFindings->toolTip(),
                 QStringLiteral("⚠ The symbol has dimensions or texts but no weld type."));
        QVERIFY(ui.WeldFindings->isVisible());
        choose_meaning(ui.WeldTypeCombo, QStringLiteral("V-groove weld, arrow side"));
        QCOMPARE(ui.WeldFindings->toolTip(), QString());
        QCOMPARE(ui.WeldFindings->text(), QString());
    }

    // Concentricity was removed from ASME Y14.5-2018 but is ISO 1101's: the
    // standard chosen on the Settings page checks again at once, publishes
    // nothing, and is kept in the settings file.
    void the_standard_from_the_settings_page() {
        QCOMPARE(ui.StandardCombo->currentText(), QStringLiteral("ASME (Y14.5, AWS A2.4)"));
        choose_meaning(ui.SymbolCombobox, QStringLiteral("concentricity"));
        click(ui.DiaCheckbox);
        type(ui.ToleranceText, QStringLiteral(".005"));
        choose_text(ui.Datum1Combobox, QStringLiteral("A"));
        QVERIFY2(first(ui.FrameFindings)
                     .startsWith(QStringLiteral("⚠ Concentricity and symmetry "
                                                "were removed")),
                 qPrintable(ui.FrameFindings->toolTip()));
        const QString line = ui.TopDisplayEdit->text();

        QSignalSpy published(&form->publisher(), &Publisher::published);
        ui.SymbolTabControl->setCurrentIndex(4);
        choose_text(ui.StandardCombo, QStringLiteral("ISO (1101, 2553)"));
        QCOMPARE(ui.FrameFindings->toolTip(), QString());
        QCOMPARE(published.size(), 0);
        QCOMPARE(ui.TopDisplayEdit->text(), line);

        ui.MenuItem4->trigger();
        cleanup();
        start();
        QCOMPARE(ui.StandardCombo->currentText(), QStringLiteral("ISO (1101, 2553)"));
        choose_meaning(ui.SymbolCombobox, QStringLiteral("concentricity"));
        type(ui.ToleranceText, QStringLiteral(".005"));
        choose_text(ui.Datum1Combobox, QStringLiteral("A"));
        QCOMPARE(ui.FrameFindings->toolTip(), QString());
        ui.SymbolTabControl->setCurrentIndex(4);
        choose_text(ui.StandardCombo, QStringLiteral("ASME (Y14.5, AWS A2.4)"));
        QVERIFY(!ui.FrameFindings->toolTip().isEmpty());
    }

    // Entered as text, a frame sets the controls as choosing them would: the
    // same line, one publish, the same findings.
    void quick_entry_sets_the_builder_data() {
        QTest::addColumn<QString>("callout");
        QTest::newRow("words") << QStringLiteral("pos dia .005 M | A | B M");
        QTest::newRow("Unicode pipe text") << QStringLiteral("|⌖|⌀.005Ⓜ|A|BⓂ|");
        QTest::newRow("capitals, a decimal comma") << QStringLiteral("POS Ø ,005 (M) | a | b (m)");
    }
    void quick_entry_sets_the_builder() {
        QFETCH(QString, callout);
        QCOMPARE(ui.QuickEntry->placeholderText(), QStringLiteral("pos dia .005 M | A | B | C"));
        QSignalSpy published(&form->publisher(), &Publisher::published);
        enter(callout);
        QCOMPARE(published.size(), 1);
        QCOMPARE(ui.TopDisplayEdit->text(), worked_frame);
        QCOMPARE(clipboard_text(), worked_frame);
        QCOMPARE(ui.SymbolCombobox->currentText(), u({0x00FB}));
        QVERIFY(ui.DiaCheckbox->isChecked());
        QCOMPARE(ui.ToleranceText->text(), codemap::convert_tolerance(QStringLiteral(".005")));
        QCOMPARE(ui.ConditionCombobox->currentText(), u({0x00DE}));
        QCOMPARE(ui.Datum1Combobox->currentText(), QStringLiteral("A"));
        QCOMPARE(ui.Datum2Combobox->currentText(), QStringLiteral("B"));
        QCOMPARE(ui.DatumCond2ComboBox->currentText(), u({0x00DE}));
        QCOMPARE(ui.Datum3Combobox->currentIndex(), 0);
        // The entry keeps the keys and its text, selected to be typed over.
        QCOMPARE(QApplication::focusWidget(), ui.QuickEntry);
        QVERIFY(ui.QuickEntry->selectedText() == ui.QuickEntry->text());

        // A list changed afterwards rebuilds from the controls the entry set.
        choose_text(ui.Datum3Combobox, QStringLiteral("C"));
        QCOMPARE(ui.TopDisplayEdit->text(), worked_frame.chopped(1) + u({0xEC, 0xC2, 0xED}));
    }

    void a_pasted_callout_is_taken() {
        QGuiApplication::clipboard()->setText(QStringLiteral("|⏥|.01|A|"));
        ui.QuickEntry->setFocus();
        QTest::keyClick(ui.QuickEntry, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(ui.QuickEntry->text(), QStringLiteral("|⏥|.01|A|"));
        QTest::keyClick(ui.QuickEntry, Qt::Key_Return);
        QCOMPARE(ui.SymbolCombobox->currentText(), u({0x00E4}));
        // The quick entry shows what the check finds.
        QCOMPARE(ui.FrameFindings->text(), form_datum);

        // A composite frame as Copy as Unicode Text writes it: two lines.
        QGuiApplication::clipboard()->setText(QStringLiteral("|⌖|⌀.010Ⓜ|A|B|\n|⌀.004Ⓜ|A|"));
        ui.QuickEntry->selectAll();
        QTest::keyClick(ui.QuickEntry, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(ui.QuickEntry, Qt::Key_Return);
        QVERIFY(ui.ImageOnly->isChecked());
        QCOMPARE(ui.Composite->currentText(), u({0x2500}));
        QCOMPARE(form->document().callout().lower.tolerance, QStringLiteral(".004"));
    }

    // A composite callout: composite mode on, both lines and the composite
    // symbol as the lists would set them, each line stored, one publish.
    void quick_entry_of_a_composite_frame() {
        QVERIFY(!ui.ImageOnly->isChecked());
        click_tab(ui.SymbolTabControl, 0);
        QSignalSpy published(&form->publisher(), &Publisher::published);
        enter(QStringLiteral("pos dia .010 M | A | B | C ; dia .004 M | A"));
        QCOMPARE(published.size(), 1);
        QVERIFY(ui.ImageOnly->isChecked());
        QVERIFY(ui.CompositeGroup->isVisible());
        QVERIFY(ui.EditTabControl->isTabVisible(1));
        QCOMPARE(ui.EditTabControl->currentIndex(), 0);
        QCOMPARE(ui.Composite->currentText(), u({0x2500}));
        QCOMPARE(ui.SymbolCombobox->currentIndex(), 0);
        QCOMPARE(ui.Datum3Combobox->currentText(), QStringLiteral("C"));
        FrameSelection upper;
        upper.dia = true;
        upper.tolerance = QStringLiteral(".010");
        upper.condition = 0x00DE;
        upper.datums[0].letter = u'A';
        upper.datums[1].letter = u'B';
        upper.datums[2].letter = u'C';
        FrameSelection lower = upper;
        lower.tolerance = QStringLiteral(".004");
        lower.datums[1] = lower.datums[2] = {};
        QCOMPARE(ui.TopDisplayEdit->text(), compose_frame(upper));
        QCOMPARE(ui.BottomDisplayEdit->text(), compose_frame(lower));
        QVERIFY(!form->picture().isNull());
        QCOMPARE(ui.FrameFindings->toolTip(), QString());

        // The Bottom line comes back with its own selection.
        click_tab(ui.EditTabControl, 1);
        QCOMPARE(form->document().frame(), lower);
        QCOMPARE(ui.Datum2Combobox->currentIndex(), 0);
        QCOMPARE(ui.ToleranceText->text(), codemap::convert_tolerance(lower.tolerance));
        QCOMPARE(ui.Composite->currentText(), u({0x2500}));

        // Entered on the Bottom line, a composite frame makes the Top line current again.
        enter(QStringLiteral("pos .010 | A ; .020 | A"));
        QCOMPARE(ui.EditTabControl->currentIndex(), 0);
        QCOMPARE(form->document().currentLine(), Line::Top);
        QCOMPARE(first(ui.FrameFindings), lower_not_smaller);
    }

    // An unreadable callout says why where the findings are and changes nothing.
    void an_unreadable_callout_changes_nothing() {
        composite_mode(true);
        enter(QStringLiteral("pos .010 | A ; .005 | A"));
        const QString top = ui.TopDisplayEdit->text(), bottom = ui.BottomDisplayEdit->text();
        const FrameCallout before = form->document().callout();
        ui.QuickEntry->clear();

        QSignalSpy published(&form->publisher(), &Publisher::published);
        for (const char *callout : {"posn .005", "pos .005 | A | B | C | D", "weld | blob", ""}) {
            enter(QString::fromUtf8(callout));
            QVERIFY2(ui.FrameFindings->text().startsWith(QStringLiteral("✖ ")), callout);
            QCOMPARE(ui.FrameFindings->toolTip(), ui.FrameFindings->fullText());
        }
        enter(QStringLiteral("posn .005"));
        QCOMPARE(ui.FrameFindings->toolTip(),
                 QStringLiteral("✖ “posn” is not a characteristic, modifier or datum at column 1"));
        QCOMPARE(published.size(), 0);
        QCOMPARE(ui.TopDisplayEdit->text(), top);
        QCOMPARE(ui.BottomDisplayEdit->text(), bottom);
        QCOMPARE(form->document().callout().upper, before.upper);
        QCOMPARE(form->document().callout().lower, before.lower);
        QCOMPARE(ui.SymbolTabControl->currentIndex(), 0);
        QCOMPARE(ui.ToleranceText->text(), codemap::convert_tolerance(before.upper.tolerance));
        QCOMPARE(QApplication::focusWidget(), ui.QuickEntry);
        // Edited, the callout is no longer the one refused: the check's findings return.
        QTest::keyClick(ui.QuickEntry, Qt::Key_Backspace);
        QCOMPARE(ui.FrameFindings->toolTip(), QString());
    }

    // A pasted callout whose line would pass the line length limit is refused,
    // as typing past it is, and changes nothing; one within it is taken.
    void quick_entry_keeps_the_line_length_limit() {
        const QString top = ui.TopDisplayEdit->text();
        QSignalSpy published(&form->publisher(), &Publisher::published);
        // A value alone, as long as the entry holds: its frame adds two characters.
        const QString callout(max_line_length, u'7');
        ui.QuickEntry->setFocus();
        ui.QuickEntry->insert(callout);
        QCOMPARE(ui.QuickEntry->text(), callout);
        QTest::keyClick(ui.QuickEntry, Qt::Key_Return);
        QVERIFY2(ui.FrameFindings->toolTip().contains(QStringLiteral("(the line length limit)")),
                 qPrintable(ui.FrameFindings->toolTip()));
        QCOMPARE(published.size(), 0);
        QCOMPARE(ui.TopDisplayEdit->text(), top);

        ui.QuickEntry->selectAll();
        ui.QuickEntry->insert(QString(max_line_length - 2, u'7'));
        QTest::keyClick(ui.QuickEntry, Qt::Key_Return);
        QCOMPARE(published.size(), 1);
        QCOMPARE(ui.TopDisplayEdit->text().size(), max_line_length);
    }

    // A weld callout sets the Weld page and shows it, with one publish.
    void quick_entry_of_a_weld() {
        QSignalSpy published(&form->publisher(), &Publisher::published);
        const QString callout = QStringLiteral(
            "weld arrow (down-left) | v-groove, arrow side | tail | before below 1/4 | after below "
            "2-3");
        enter(callout);
        QCOMPARE(published.size(), 1);
        // The document holds the weld as read, and the page shows that same value.
        QCOMPARE(form->document().weld(), *text_form::read_weld(callout).weld);
        QCOMPARE(form->document().weld().before_below, QStringLiteral("1/4"));
        QCOMPARE(ui.SymbolTabControl->currentIndex(), 3);
        QCOMPARE(ui.TopDisplayEdit->text(), worked_weld);
        QCOMPARE(ui.BeforeBelow->text(), QStringLiteral("1/4"));
        QCOMPARE(ui.AfterBelow->text(), QStringLiteral("2-3"));
        QCOMPARE(ui.WeldTypeCombo->currentText(), u({0x0123}));
        QCOMPARE(QApplication::focusWidget(), ui.WeldFrontCombo);
        // Its key's release there publishes nothing more.
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(published.size(), 1);
    }

    // Copy as Unicode Text: the frame or the welding symbol as plain text.
    void copy_as_unicode_text() {
        QCOMPARE(ui.CopyUnicodeItem->text(), QStringLiteral("Copy as Unicode Text"));
        // Nothing built: the clipboard keeps what it held.
        ui.CopyUnicodeItem->trigger();
        QCOMPARE(clipboard_text(), QStringLiteral("before"));

        enter(QStringLiteral("pos dia .005 M | A | B M"));
        ui.TopDisplayEdit->setFocus();
        QTest::keyClick(ui.TopDisplayEdit, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(clipboard_text(), QStringLiteral("|⌖|⌀.005Ⓜ|A|BⓂ|"));
        QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasHtml());

        enter(QStringLiteral("pos dia .010 M | A | B ; dia .004 M | A"));
        ui.CopyUnicodeItem->trigger();
        QCOMPARE(clipboard_text(), QStringLiteral("|⌖|⌀.010Ⓜ|A|B|\n|⌀.004Ⓜ|A|"));
        QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasImage());

        click_tab(ui.SymbolTabControl, 3);
        type(ui.AfterBelow, QStringLiteral("2-3"));
        ui.CopyUnicodeItem->trigger();
        QCOMPARE(clipboard_text(), QStringLiteral("weld | | | after below 2-3"));
    }
};

QTEST_MAIN(TestRuleCheck)
#include "test_rule_check.moc"
