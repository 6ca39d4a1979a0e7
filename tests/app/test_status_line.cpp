// The status line through the real main window: what each publish put on the
// clipboard, and why a shortcut did nothing.
#include "bundled_font.h"
#include "status_line.h"
#include "symbol_text.h"
#include "window_driver.h"

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QRawFont>
#include <QStatusBar>
#include <QTemporaryDir>

using namespace drive;

namespace {

QString u(std::initializer_list<char16_t> codes) {
    return QString(reinterpret_cast<const QChar *>(std::data(codes)), qsizetype(codes.size()));
}

} // namespace

class TestStatusLine : public QObject {
    Q_OBJECT

    QTemporaryDir home;
    MainWindow *form = nullptr;
    WindowControls ui;
    StatusLine *status = nullptr;

    // What the publish put on the clipboard, before the callout's meaning.
    QString shown() const { return status->message().section(QStringLiteral(" — "), 0, 0); }

    // The frame |⌖|⌀.005Ⓜ|A|B|C| through the controls.
    void build_position_frame() {
        choose_meaning(ui.SymbolCombobox, QStringLiteral("position"));
        click(ui.DiaCheckbox);
        type(ui.ToleranceText, QStringLiteral(".005"));
        choose_text(ui.ConditionCombobox, u({0x00DE}));
        choose_text(ui.Datum1Combobox, QStringLiteral("A"));
        choose_text(ui.Datum2Combobox, QStringLiteral("B"));
        choose_text(ui.Datum3Combobox, QStringLiteral("C"));
    }

    void build_weld() {
        ui.SymbolTabControl->setCurrentIndex(3);
        choose_meaning(ui.WeldFrontCombo, QStringLiteral("Arrow (down-left)"));
        choose_meaning(ui.WeldTypeCombo, QStringLiteral("Fillet weld, arrow side"));
        choose_meaning(ui.WeldEndCombo, QStringLiteral("Tail"));
        type(ui.BeforeBelow, QStringLiteral("1/4"));
    }

private slots:
    void initTestCase() {
        QVERIFY(home.isValid());
        qputenv("HOME", home.path().toLocal8Bit());
        // The symbols come from the font the program ships, as it registers it.
        QVERIFY(register_bundled_font(qEnvironmentVariable("SORVIK_BIN_DIR")));
    }

    void init() {
        QFile::remove(home.filePath(QStringLiteral("SorvikWizard.ini")));
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        form = new MainWindow;
        ui = WindowControls(form);
        status = form->statusBar()->findChild<StatusLine *>(QStringLiteral("StatusLine"));
        QVERIFY(status);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }

    void cleanup() {
        delete form;
        form = nullptr;
    }

    // Nothing is said of the start-up publish; the client area keeps its
    // size. To Clipboard with an empty Top line says why nothing was copied.
    void start_up() {
        QCOMPARE(shown(), QString());
        QCOMPARE(form->centralWidget()->size(), QSize(400, 281));
        click(ui.ClipboardButton);
        QCOMPARE(shown(), QStringLiteral("Nothing copied: the Top line is empty"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    }

    // Each publish says what it put on the clipboard, as the clipboard holds it.
    void each_publish_says_what_it_copied() {
        build_position_frame();
        QCOMPARE(shown(), QStringLiteral("Copied: |⌖|⌀.005Ⓜ|A|B|C|"));
        QVERIFY(status->shownText().startsWith(shown()));
        QCOMPARE(status->toolTip(), status->message());

        type(ui.TopDisplayEdit, QStringLiteral("xy"));
        QCOMPARE(shown(), QStringLiteral("Copied the Top line (%1 characters)")
                              .arg(ui.TopDisplayEdit->text().size()));
        QCOMPARE(QGuiApplication::clipboard()->text(), ui.TopDisplayEdit->text());

        click(ui.ClearButton);
        QCOMPARE(shown(), QStringLiteral("Nothing copied: the Top line is empty"));

        build_weld();
        QCOMPARE(shown(), QStringLiteral("Copied: weld Arrow (down-left) | Fillet weld, arrow side "
                                         "| Tail | before below 1/4"));

        // A callout entered as text says it too.
        ui.SymbolTabControl->setCurrentIndex(0);
        click(ui.ClearButton);
        type(ui.QuickEntry, QStringLiteral("flat .01"));
        QTest::keyClick(ui.QuickEntry, Qt::Key_Return);
        QCOMPARE(shown(), QStringLiteral("Copied: |⏥|.01|"));
    }

    // The frame's symbols, which no interface font has, are drawn by a font
    // that has them: no run of the line maps a character to the missing
    // glyph.
    void symbols_drawn_by_a_font_that_has_them() {
        build_position_frame();
        const QString message = status->shownText();
        QVERIFY(message.contains(u'⌖') && message.contains(u'Ⓜ') && message.contains(u'⌀'));
        const std::vector<SymbolTextRun> runs = symbol_text_runs(message, status->font());
        QString drawn;
        for (const SymbolTextRun &run : runs) {
            const QList<quint32> glyphs =
                QRawFont::fromFont(run.font).glyphIndexesForString(run.text);
            QVERIFY2(!glyphs.contains(0u), qPrintable(run.font.family() + ": " + run.text));
            drawn += run.text;
        }
        QCOMPARE(drawn.size(), message.size());
        QVERIFY(runs.size() > 1);
        QCOMPARE(QRawFont::fromFont(runs[1].font).familyName(), QStringLiteral("Sorvik"));
    }

    // The status line says what the callout means, and a screen reader hears
    // it as the Top line's description, in the chosen standard's words.
    void the_meaning_is_said_and_spoken() {
        const QString asme = QStringLiteral(
            "Position: the axis of the feature lies within a cylindrical zone 0.005 in diameter "
            "when the feature is at maximum material condition (the zone grows as the feature "
            "departs from it), located by basic dimensions from datum A (primary), B (secondary) "
            "and C (tertiary).");
        QAccessibleInterface *top = QAccessible::queryAccessibleInterface(ui.TopDisplayEdit);
        QVERIFY(top);
        QCOMPARE(top->text(QAccessible::Description), QString());
        build_position_frame();
        QCOMPARE(status->message(), QStringLiteral("Copied: |⌖|⌀.005Ⓜ|A|B|C| — ") + asme);
        QCOMPARE(top->text(QAccessible::Description), asme);

        ui.SymbolTabControl->setCurrentIndex(4);
        choose_text(ui.StandardCombo, QStringLiteral("ISO (1101, 2553)"));
        QVERIFY(top->text(QAccessible::Description).contains(u"maximum material requirement"));

        // A line typed by hand is no callout: nothing is explained.
        type(ui.TopDisplayEdit, QStringLiteral("xy"));
        QCOMPARE(top->text(QAccessible::Description), QString());
        QVERIFY(!status->message().contains(u'—'));
    }

    // In composite mode the picture's size in pixels, as the clipboard's PNG has it.
    void composite_mode_says_the_picture() {
        build_composite_frame(ui);
        const QImage png = clipboard_picture();
        QVERIFY(!png.isNull());
        QCOMPARE(shown(),
                 QStringLiteral("Copied picture %1 × %2").arg(png.width()).arg(png.height()));
        // Composite mode off: the text again.
        ui.SymbolTabControl->setCurrentIndex(4);
        click(ui.ImageOnly);
        QVERIFY(shown().startsWith(QStringLiteral("Copied: |")));
    }

    // A message longer than the line is cut; the window does not grow for it.
    void a_long_message_is_cut() {
        const int width = form->width();
        build_weld();
        type(ui.AfterBelow, QStringLiteral("2-5 AND A LONG NOTE THAT GOES ON AND ON"));
        QVERIFY(shown().endsWith(QStringLiteral("2-5 AND A LONG NOTE THAT GOES ON AND ON")));
        QVERIFY(status->shownText().endsWith(u'…'));
        QCOMPARE(status->toolTip(), status->message());
        QCOMPARE(form->width(), width);
    }

    // Copy as Unicode Text says what it copied, or why it copied nothing:
    // the clipboard keeps what it held.
    void copy_as_unicode_text_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("build");
        QTest::addColumn<QString>("message");
        QTest::newRow("frame") << 0 << true
                               << QStringLiteral("Copied as Unicode text: |⌖|⌀.005Ⓜ|A|B|C|");
        QTest::newRow("no frame") << 0 << false
                                  << QStringLiteral("Nothing to copy: no frame is built");
        QTest::newRow("weld") << 3 << true
                              << QStringLiteral(
                                     "Copied as Unicode text: weld Arrow (down-left) | "
                                     "Fillet weld, arrow side | Tail | before below 1/4");
        QTest::newRow("no weld") << 3 << false
                                 << QStringLiteral("Nothing to copy: no weld symbol is chosen");
    }
    void copy_as_unicode_text() {
        QFETCH(int, page);
        QFETCH(bool, build);
        QFETCH(QString, message);
        if (build)
            page == 3 ? build_weld() : build_position_frame();
        ui.SymbolTabControl->setCurrentIndex(page);
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
        const QString before = QGuiApplication::clipboard()->text();
        QTest::keyClick(form->windowHandle(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(shown(), message);
        if (!build)
            QCOMPARE(QGuiApplication::clipboard()->text(), before);
        else
            QVERIFY(message.endsWith(QGuiApplication::clipboard()->text()));
    }

    // A composite frame copied as Unicode text: both lines, on one status line.
    void a_composite_frame_on_one_line() {
        QVERIFY(QTest::qWaitForWindowActive(form));
        type(ui.QuickEntry, QStringLiteral("pos dia .010 M | A | B | C ; dia .004 M | A"));
        QTest::keyClick(ui.QuickEntry, Qt::Key_Return);
        QTest::keyClick(form->windowHandle(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(shown(), QStringLiteral("Copied as Unicode text: |⌖|⌀.010Ⓜ|A|B|C|; |⌀.004Ⓜ|A|"));
    }
};

QTEST_MAIN(TestStatusLine)
#include "test_status_line.moc"
