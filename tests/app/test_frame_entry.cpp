// Frames with entries the builder cannot show, entered in the quick entry on
// the offscreen platform: they go into the lines as composed, with their
// findings, in one publish.
#include "frame_text.h"
#include "window_driver.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

using namespace drive;

namespace {

frame_model::Lines composed(const QString &callout) {
    return frame_model::compose(*frame_text::read(callout).frame);
}

} // namespace

class TestFrameEntry : public QObject {
    Q_OBJECT

    QTemporaryDir home;
    MainWindow *form = nullptr;
    WindowControls ui;

    void enter(const QString &callout) {
        ui.QuickEntry->setFocus();
        ui.QuickEntry->selectAll();
        ui.QuickEntry->insert(callout);
        QTest::keyClick(ui.QuickEntry, Qt::Key_Return);
    }

    template <class W> W *find(const char *name) {
        auto *w = form->findChild<W *>(QString::fromLatin1(name));
        Q_ASSERT(w);
        return w;
    }

    // The More row shown, its fields typed into, Enter in the entries field.
    void enterMore(const QString &entries, const QString &datums) {
        auto *toggle = find<QToolButton>("MoreToggle");
        if (!toggle->isChecked())
            QTest::mouseClick(toggle, Qt::LeftButton);
        for (auto [name, text] :
             {std::pair{"MoreEntries", entries}, std::pair{"MoreDatums", datums}}) {
            auto *field = find<QLineEdit>(name);
            field->selectAll();
            field->del();
            QTest::keyClicks(field, text);
        }
        QTest::keyClick(find<QLineEdit>("MoreEntries"), Qt::Key_Return);
    }

private slots:
    void initTestCase() {
        QVERIFY(home.isValid());
        qputenv("HOME", home.path().toLocal8Bit());
    }

    void init() {
        form = new MainWindow;
        ui = WindowControls(form);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }

    void cleanup() {
        delete form;
        form = nullptr;
    }

    // One segment: the current line holds the composed frame, the builder's
    // controls are emptied, the findings are the model's.
    void a_projected_zone_goes_into_the_line() {
        enter(QStringLiteral("flat .01"));
        QVERIFY(ui.SymbolCombobox->currentIndex() > 0);
        QSignalSpy published(&form->publisher(), &Publisher::published);
        enter(QStringLiteral("|⌖|⌀0.3ⓂⓅ12|A-B|C▷|"));
        QCOMPARE(published.size(), 1);
        const QString line =
            composed(QStringLiteral("pos dia 0.3 M P 12 | A-B | C transl")).lines[0];
        QCOMPARE(ui.TopDisplayEdit->text(), line);
        QCOMPARE(QGuiApplication::clipboard()->text(), line);
        QCOMPARE(ui.SymbolCombobox->currentIndex(), 0);
        QCOMPARE(ui.FrameFindings->text(), QString());

        // Without its height the check asks for it, as the entries' rules say.
        enter(QStringLiteral("pos dia 0.3 M P | A"));
        QCOMPARE(ui.FrameFindings->text(), QStringLiteral("⚠ Write the projected height after Ⓟ."));
        // The count and the between sign stand beside the frame on the line.
        enter(QStringLiteral("4X sp 0.2 | A between C D"));
        const frame_model::Lines l = composed(QStringLiteral("4X sp 0.2 | A between C D"));
        QCOMPARE(ui.TopDisplayEdit->text(), QStringLiteral("4X ") + l.lines[0] + u' ' + l.below);
    }

    // Copy as Unicode Text writes the entered frame while the line holds it.
    void copy_as_unicode_text_writes_the_entered_frame() {
        enter(QStringLiteral("cr 0.1 | A-B"));
        auto *copy = form->findChild<QAction *>(QStringLiteral("CopyUnicodeItem"));
        QVERIFY(copy);
        copy->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("|↗|0.1|A-B|"));
        // Once the builder rebuilds the line, the builder's frame is copied.
        enter(QStringLiteral("flat .01"));
        copy->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("|⏥|.01|"));
    }

    // Two segments: composite mode on, both lines and the composite symbol.
    void a_composite_frame_with_a_common_datum_fills_both_lines() {
        enter(QStringLiteral("pos dia 0.3 M P 12 | A-B | C ; dia 0.1 M | A-B"));
        QVERIFY(ui.ImageOnly->isChecked());
        const frame_model::Lines l =
            composed(QStringLiteral("pos dia 0.3 M P 12 | A-B | C ; dia 0.1 M | A-B"));
        QCOMPARE(ui.TopDisplayEdit->text(), l.lines[0]);
        QCOMPARE(ui.BottomDisplayEdit->text(), l.lines[1]);
        QCOMPARE(form->document().compositeSymbol(), char16_t(0x2500));
        QVERIFY(!form->picture().isNull());
    }

    // The More row adds entries and datums to the lists' selection: the line
    // is the one the quick entry makes of the same words, in one publish, and
    // the lists keep their choice for the next change.
    void the_more_row_completes_the_builders_frame_data() {
        QTest::addColumn<QString>("builder");
        QTest::addColumn<QString>("entries");
        QTest::addColumn<QString>("datums");
        QTest::addColumn<QString>("whole");
        QTest::newRow("projected height") << "pos dia 0.3 M | A | B"
                                          << "P 12"
                                          << ""
                                          << "pos dia 0.3 M P 12 | A | B";
        QTest::newRow("common datum") << "pos dia 0.3 M | A | B"
                                      << ""
                                      << "A-B | C"
                                      << "pos dia 0.3 M | A-B | C";
        QTest::newRow("zone entries and datums") << "sp 0.2 | B"
                                                 << "UZ +0.2 CZ"
                                                 << "A"
                                                 << "sp 0.2 UZ +0.2 CZ | A";
        QTest::newRow("per unit length, statistical") << "flat .01"
                                                      << "/100 ST"
                                                      << ""
                                                      << "flat .01/100 ST";
    }
    void the_more_row_completes_the_builders_frame() {
        QFETCH(QString, builder);
        QFETCH(QString, entries);
        QFETCH(QString, datums);
        QFETCH(QString, whole);
        enter(builder);
        const int symbol = ui.SymbolCombobox->currentIndex();
        QSignalSpy published(&form->publisher(), &Publisher::published);
        enterMore(entries, datums);
        QVERIFY2(published.size() == 1, qPrintable(ui.FrameFindings->toolTip()));
        const QString line = ui.TopDisplayEdit->text();
        QCOMPARE(ui.SymbolCombobox->currentIndex(), symbol);
        QCOMPARE(QApplication::focusWidget(), find<QLineEdit>("MoreEntries"));

        // The quick entry makes the same line of the whole callout.
        QTest::mouseClick(find<QToolButton>("MoreToggle"), Qt::LeftButton);
        enter(whole);
        QCOMPARE(ui.TopDisplayEdit->text(), line);
    }

    // A change of the lists while the row holds entries rebuilds with them; an
    // unreadable entry is shown and changes nothing; empty fields leave the
    // lists to make the frame as they do without the row.
    void the_more_row_follows_the_lists_and_refuses_what_it_cannot_read() {
        enter(QStringLiteral("pos dia 0.3 M | A"));
        const QString plain = ui.TopDisplayEdit->text();
        enterMore(QStringLiteral("P 12"), QString());
        QTest::mouseClick(ui.DiaCheckbox, Qt::LeftButton);
        QCOMPARE(ui.TopDisplayEdit->text(),
                 composed(QStringLiteral("pos 0.3 M P 12 | A")).lines[0]);
        QTest::mouseClick(ui.DiaCheckbox, Qt::LeftButton);

        QSignalSpy published(&form->publisher(), &Publisher::published);
        const QString before = ui.TopDisplayEdit->text();
        enterMore(QStringLiteral("P 12 QQ"), QString());
        QCOMPARE(ui.FrameFindings->toolTip(),
                 QStringLiteral("✖ “QQ” is not a modifier of the tolerance at column 20 "
                                "in “pos dia 0.3 M P 12 QQ | A”"));
        QCOMPARE(published.size(), 0);
        QCOMPARE(ui.TopDisplayEdit->text(), before);

        enterMore(QString(), QString());
        QCOMPARE(ui.TopDisplayEdit->text(), plain);
        QVERIFY(form->document().frame().symbol != 0);
        QTest::mouseClick(ui.DiaCheckbox, Qt::LeftButton);
        QVERIFY(!form->document().frame().dia);
        QVERIFY(form->document().frame().symbol != 0);
    }

    // More segments than lines, or a callout neither form reads: nothing changes.
    void what_the_window_cannot_hold_changes_nothing() {
        enter(QStringLiteral("pos dia 0.3 | A"));
        const QString top = ui.TopDisplayEdit->text();
        QSignalSpy published(&form->publisher(), &Publisher::published);
        enter(QStringLiteral("pos dia 0.8 M | A ; dia 0.25 M | A ; dia 0.1 M | A-B"));
        QCOMPARE(ui.FrameFindings->toolTip(),
                 QStringLiteral("✖ The window shows two segments, on the Top and Bottom lines; "
                                "this frame has 3."));
        enter(QStringLiteral("posn .005"));
        QCOMPARE(ui.FrameFindings->toolTip(),
                 QStringLiteral("✖ “posn” is not a characteristic, modifier or datum at column 1"));
        QCOMPARE(published.size(), 0);
        QCOMPARE(ui.TopDisplayEdit->text(), top);
    }
};

QTEST_MAIN(TestFrameEntry)
#include "test_frame_entry.moc"
