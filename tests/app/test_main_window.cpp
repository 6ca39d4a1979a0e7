// The main window, driven through its controls on the offscreen platform.
#include "codemap.h"
#include "description_names.h"
#include "symbol_string.h"
#include "window_driver.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <utility>

using namespace drive;

namespace {

QString clipboard_text() {
    return QGuiApplication::clipboard()->text();
}

// Keys typed into the window, reaching whichever control has the focus.
void type_into_window(const char *keys) {
    QWidget *w = QApplication::focusWidget();
    QVERIFY(w);
    for (const char *k = keys; *k; ++k)
        QTest::keyClick(w->window()->windowHandle(), *k);
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

    QTemporaryDir home;
    MainWindow *form = nullptr;
    WindowControls ui;

    QToolButton *speed_button(int n) {
        return form->findChild<QToolButton *>(QStringLiteral("SpeedButton%1").arg(n));
    }

    void composite_mode(bool on) {
        ui.SymbolTabControl->setCurrentIndex(4);
        if (ui.ImageOnly->isChecked() != on)
            click(ui.ImageOnly);
        QCOMPARE(ui.ImageOnly->isChecked(), on);
        ui.SymbolTabControl->setCurrentIndex(0);
    }

    // Builds the worked example frame in the current line through the controls.
    void build_worked_frame() {
        choose_text(ui.SymbolCombobox, u({0x00FB}));
        click(ui.DiaCheckbox);
        type(ui.ToleranceText, QStringLiteral(".005"));
        choose_text(ui.ConditionCombobox, u({0x00DE}));
        choose_text(ui.Datum1Combobox, QStringLiteral("A"));
        choose_text(ui.Datum2Combobox, QStringLiteral("B"));
        choose_text(ui.DatumCond2ComboBox, u({0x00DE}));
    }

private slots:
    void initTestCase() {
        QVERIFY(home.isValid());
        qputenv("HOME", home.path().toLocal8Bit());
    }

    void init() {
        // Each test starts as on a first run: a window closed earlier left its settings.
        QFile::remove(home.filePath(QStringLiteral("SorvikWizard.ini")));
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        form = new MainWindow;
        ui = WindowControls(form);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }

    void cleanup() {
        delete form;
        form = nullptr;
    }

    void start_up_state() {
        QCOMPARE(form->windowTitle(), QStringLiteral("Sorvik Wizard by Ondrel Software"));
        QVERIFY(form->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(form->centralWidget()->size(), QSize(400, 281));
        QCOMPARE(ui.SymbolTabControl->currentIndex(), 0);
        QCOMPARE(ui.EditTabControl->currentIndex(), 0);
        QVERIFY(!ui.EditTabControl->isTabVisible(1));
        // The line's tab says which line it is in text mode too.
        QCOMPARE(ui.EditTabControl->tabText(0), QStringLiteral("Top"));
        QVERIFY(!ui.CompositeGroup->isVisibleTo(form));
        QVERIFY(ui.TopDisplayEdit->text().isEmpty());
        QCOMPARE(form->document().stored(Line::Top), StoredLine{});
        QCOMPARE(form->document().stored(Line::Bottom), StoredLine{});
        QCOMPARE(ui.Label3->text(), QStringLiteral("Data folder= ") + home.path() + u'/');
        QCOMPARE(clipboard_text(), QStringLiteral("before"));
        QStringList pages;
        for (int i = 0; i < ui.SymbolTabControl->count(); ++i)
            pages << ui.SymbolTabControl->tabText(i);
        QCOMPARE(pages,
                 QStringList({"Tolerance", "Symbols", "Symbols2", "Weld", "Settings", "Extras"}));
        const QStringList menu{"About", "Quit", "Install Font"};
        QCOMPARE(ui.MenuItem2->text() + u'|' + ui.MenuItem4->text() + u'|' + ui.MenuItem5->text(),
                 menu.join(u'|'));
        QCOMPARE(ui.MenuItem4->shortcut(), QKeySequence(QKeySequence::Quit));
    }

    // Every control of the design's names table is found by that name.
    void every_design_name_is_an_object_name() {
        click_tab(ui.SymbolTabControl, 1);
        QStringList missing;
        for (const description::Name &row : description::controls) {
            const QString name = QString::fromLatin1(row.name);
            if (form->objectName() != name && !form->findChild<QObject *>(name))
                missing << name;
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u' ')));
        QVERIFY(form->findChild<QToolButton *>(QStringLiteral("SpeedButton128")));
    }

    void lists_hold_the_code_map() {
        const auto items = [](QComboBox *c) {
            QStringList l;
            for (int i = 0; i < c->count(); ++i)
                l << c->itemText(i);
            return l;
        };
        QCOMPARE(items(ui.SymbolCombobox), codemap::symbol_items());
        QCOMPARE(items(ui.Composite), codemap::composite_items());
        QCOMPARE(items(ui.ToleranceCombobox), codemap::tolerance_items());
        QCOMPARE(items(ui.WeldTypeCombo), codemap::weld_type_items());
        QCOMPARE(items(ui.FontSizeCombo), codemap::font_size_items());
        QCOMPARE(ui.FontSizeCombo->currentIndex(), -1);
        for (QComboBox *c : {ui.Datum1Combobox, ui.Datum2Combobox, ui.Datum3Combobox}) {
            QCOMPARE(items(c), codemap::datum_items());
            for (int i = 0; i < c->count(); ++i)
                QCOMPARE(c->itemData(i, Qt::FontRole).value<QFont>().pixelSize(), 14);
        }
        for (QComboBox *c : {ui.DatumCond1ComboBox, ui.DatumCond2ComboBox, ui.DatumCond3ComboBox}) {
            QCOMPARE(items(c), codemap::condition_items());
            const QFont f = c->itemData(3, Qt::FontRole).value<QFont>();
            QCOMPARE(f.family(), QStringLiteral("Sorvik"));
            QCOMPARE(f.pixelSize(), 14);
        }
        QCOMPARE(ui.ConditionCombobox->itemData(2, Qt::ToolTipRole).toString(),
                 QStringLiteral("circled M (maximum material condition)"));
        // A preset says its tolerance as typed.
        QCOMPARE(ui.ToleranceCombobox->itemData(1, Qt::ToolTipRole).toString(),
                 QStringLiteral(".001"));
        QCOMPARE(ui.ToleranceCombobox->itemData(6, Qt::AccessibleTextRole).toString(),
                 QStringLiteral(".015"));
    }

    // A list's pop-up is built when first opened and shows the list's font.
    void pop_ups_show_their_lists_fonts() {
        ui.SymbolTabControl->setCurrentIndex(4);
        for (PopupComboBox *c : {ui.SymbolCombobox, ui.Datum1Combobox, ui.FontSizeCombo}) {
            c->showPopup();
            QTRY_VERIFY(c->view()->isVisible());
            QCOMPARE(c->view()->font().family(), c->font().family());
            QCOMPARE(c->view()->font().pixelSize(), c->font().pixelSize());
            QTest::keyClick(c->view(), Qt::Key_Escape);
            QTRY_VERIFY(!c->view()->isVisible());
        }
        // A font given later reaches the pop-up, also one built but not yet
        // shown (as the accessibility bridge does when it asks for the view).
        QFont larger = ui.SymbolCombobox->font();
        larger.setPixelSize(18);
        for (PopupComboBox *c : {ui.SymbolCombobox, ui.ConditionCombobox}) {
            QVERIFY(c->view());
            c->setFont(larger);
            c->showPopup();
            QTRY_VERIFY(c->view()->isVisible());
            QCOMPARE(c->view()->font().pixelSize(), 18);
            QTest::keyClick(c->view(), Qt::Key_Escape);
            QTRY_VERIFY(!c->view()->isVisible());
        }
    }

    void palette_buttons() {
        std::vector<char16_t> codes;
        for (const auto *page : {&codemap::palette_symbols(), &codemap::palette_symbols2()})
            for (const auto &row : *page)
                codes.insert(codes.end(), row.begin(), row.end());
        QCOMPARE(codes.size(), size_t(128));
        // Built when a palette page is first shown; either page builds both.
        click_tab(ui.SymbolTabControl, 2);
        for (int n = 1; n <= 128; ++n) {
            QToolButton *b = speed_button(n);
            QVERIFY2(b, qPrintable(QString::number(n)));
            QCOMPARE(b->text(), QString(QChar(codes[size_t(n - 1)])));
            QCOMPARE(b->parentWidget(), n <= 72 ? ui.TabItem2 : ui.TabItem3);
            QVERIFY(!b->isHidden());
            QCOMPARE(b->font().pixelSize(), n == 60 ? 10 : 15);
            QCOMPARE(b->height(), 22);
            QVERIFY(!b->toolTip().isEmpty());
        }
        QCOMPARE(speed_button(1)->geometry(), QRect(2, 4, 24, 22));
        QCOMPARE(speed_button(28)->geometry(), QRect(323, 27, 24, 22));
        QCOMPARE(speed_button(59)->geometry(), QRect(360, 74, 25, 22));
        QCOMPARE(speed_button(128)->pos(), QPoint(357, 80));
        QCOMPARE(speed_button(31)->toolTip(), QStringLiteral("total runout"));
    }

    // The style's page frame must not cut off any control the pages hold.
    // On every page Alt with a letter is one control's key or none: the
    // page's mnemonics and the menu bar's are unique, and no letter ever
    // reaches the line as text.
    void mnemonics_unique_and_never_typed_data() {
        QTest::addColumn<int>("page");
        const char *pages[] = {"Tolerance", "Symbols", "Symbols2", "Weld", "Settings", "Extras"};
        for (int page = 0; page < 6; ++page)
            QTest::newRow(pages[page]) << page;
    }
    void mnemonics_unique_and_never_typed() {
        QFETCH(int, page);
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
        ui.SymbolTabControl->setCurrentIndex(page);
        QCoreApplication::processEvents();
        QMap<int, QString> keys;
        const auto take = [&](const QKeySequence &key, const QString &owner) {
            if (key.isEmpty())
                return;
            QVERIFY2(!keys.contains(key[0].toCombined()),
                     qPrintable(owner + " and " + keys.value(key[0].toCombined())));
            keys.insert(key[0].toCombined(), owner);
        };
        for (QAction *menu : form->menuBar()->actions())
            take(QKeySequence::mnemonic(menu->text()), menu->text());
        for (QWidget *w : form->findChildren<QWidget *>()) {
            if (!w->isVisible())
                continue;
            if (auto *b = qobject_cast<QAbstractButton *>(w)) {
                take(QKeySequence::mnemonic(b->text()), b->objectName());
                if (b->shortcut() != QKeySequence::mnemonic(b->text()))
                    take(b->shortcut(), b->objectName());
            } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
                take(QKeySequence::mnemonic(g->title()), g->objectName());
            } else if (auto *l = qobject_cast<QLabel *>(w); l && l->buddy()) {
                take(QKeySequence::mnemonic(l->text()), l->objectName());
            }
        }

        // The More buttons of the Tolerance and Weld pages answer Alt+M.
        if (auto *more = form->findChild<QToolButton *>(
                page == 0 ? QStringLiteral("MoreToggle") : QStringLiteral("WeldMoreButton"));
            page == 0 || page == 3) {
            QVERIFY(!more->isChecked());
            ui.TopDisplayEdit->setFocus();
            // A button's key clicks it as the mouse does, after a moment.
            QTest::keyClick(form->windowHandle(), Qt::Key_M, Qt::AltModifier);
            QTRY_VERIFY(more->isChecked());
            QTest::keyClick(form->windowHandle(), Qt::Key_M, Qt::AltModifier);
            QTRY_VERIFY(!more->isChecked());
        }

        const QString text = QStringLiteral("AB");
        ui.TopDisplayEdit->setText(text);
        for (char letter = 'a'; letter <= 'z'; ++letter) {
            if (letter == 'm' && (page == 0 || page == 3))
                continue; // More, tried above
            ui.TopDisplayEdit->setFocus();
            // As the window system gives them: shortcuts first.
            QTest::keyClick(form->windowHandle(), Qt::Key(Qt::Key_A + (letter - 'a')),
                            Qt::AltModifier);
            // A menu title's key opens its menu: closed again.
            while (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
            QCOMPARE(ui.TopDisplayEdit->text(), text);
            QCOMPARE(form->document().text(Line::Top), text);
        }
    }

    void every_control_fits_its_page() {
        for (QTabWidget *tabs : {ui.SymbolTabControl, ui.EditTabControl})
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                QWidget *page = tabs->widget(i);
                for (auto *child : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                    if (!child->isHidden())
                        QVERIFY2(page->rect().contains(child->geometry()),
                                 qPrintable(child->objectName()));
            }
    }

    void palette_insertion_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("selection"); // selected characters before the caret
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("expected_caret");
        // SpeedButton1 inserts U+00C0.
        QTest::newRow("empty line") << QString() << 0 << 0 << u({0xC0}) << 1;
        QTest::newRow("caret at the end") << "ab" << 2 << 0 << "ab" + u({0xC0}) << 3;
        QTest::newRow("caret inside") << "abc" << 1 << 0 << "a" + u({0xC0}) + "bc" << 2;
        QTest::newRow("caret at the start") << "abc" << 0 << 0 << u({0xC0}) + "abc" << 1;
        QTest::newRow("selection kept, not replaced")
            << "abcd" << 3 << 2 << "abc" + u({0xC0}) + "d" << 4;
    }
    void palette_insertion() {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(int, selection);
        QFETCH(QString, expected);
        QFETCH(int, expected_caret);
        for (int line : {0, 1}) {
            if (line == 1) {
                composite_mode(true);
                click_tab(ui.EditTabControl, 1);
                QCOMPARE(form->document().currentLine(), Line::Bottom);
            }
            QLineEdit *e = ui.line(line == 1 ? Line::Bottom : Line::Top);
            e->setText(text);
            if (selection > 0)
                e->setSelection(caret - selection, selection);
            else
                e->setCursorPosition(caret);
            QCOMPARE(e->cursorPosition(), caret);
            ui.TopDisplayEdit->setText(line == 1 ? QStringLiteral("top") : text);
            if (line == 0 && selection > 0)
                e->setSelection(caret - selection, selection);
            else if (line == 0)
                e->setCursorPosition(caret);
            ui.SymbolTabControl->setCurrentIndex(1);
            click(speed_button(1));
            QCOMPARE(e->text(), expected);
            QCOMPARE(e->cursorPosition(), expected_caret);
            QVERIFY(!e->hasSelectedText());
            QVERIFY(e->hasFocus());
            // The clipboard gets the Top line as text; composite mode puts a picture.
            if (line == 0)
                QCOMPARE(clipboard_text(), expected);
        }
    }

    void publish_keeps_the_selection_and_drops_nulls() {
        QLineEdit *top = ui.TopDisplayEdit;
        top->setText(QStringLiteral("abcdef"));
        top->setSelection(1, 3);
        click(ui.ClipboardButton);
        QCOMPARE(clipboard_text(), QStringLiteral("abcdef"));
        QCOMPARE(top->selectionStart(), 1);
        QCOMPARE(top->selectionLength(), 3);

        top->setText(QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b") + QChar(u'\0'));
        click(ui.ClipboardButton);
        QCOMPARE(top->text(), QStringLiteral("ab"));
        QCOMPARE(clipboard_text(), QStringLiteral("ab"));

        // A line of nothing but U+0000 becomes empty and leaves the clipboard alone.
        top->setText(QString(2, QChar(u'\0')));
        click(ui.ClipboardButton);
        QVERIFY(top->text().isEmpty());
        QCOMPARE(clipboard_text(), QStringLiteral("ab"));
    }

    void typing_publishes_the_top_line_only() {
        type(ui.TopDisplayEdit, QStringLiteral("xy"));
        QCOMPARE(clipboard_text(), QStringLiteral("xy"));
        QGuiApplication::clipboard()->setText(QStringLiteral("other"));
        QTest::keyClick(ui.TopDisplayEdit, Qt::Key_Left);
        QCOMPARE(clipboard_text(), QStringLiteral("xy"));
        QCOMPARE(ui.TopDisplayEdit->cursorPosition(), 1);

        composite_mode(true);
        composite_mode(false);
        ui.BottomDisplayEdit->setText(QStringLiteral("bottom"));
        QTest::keyClick(ui.BottomDisplayEdit, Qt::Key_End);
        QCOMPARE(clipboard_text(), QStringLiteral("xy"));
    }

    // The context menu's Paste (like a middle-button paste or a drop) edits a
    // line or weld field without a key release, and still publishes.
    void an_edit_without_keys_publishes() {
        type(ui.TopDisplayEdit, QStringLiteral("A"));
        QGuiApplication::clipboard()->setText(QStringLiteral("B"));
        ui.TopDisplayEdit->paste();
        QCOMPARE(clipboard_text(), QStringLiteral("AB"));

        click_tab(ui.SymbolTabControl, 3);
        QGuiApplication::clipboard()->setText(QStringLiteral("1"));
        ui.BeforeBelow->paste();
        QCOMPARE(ui.TopDisplayEdit->text(), u({0x0227}));
        QCOMPARE(clipboard_text(), u({0x0227}));
    }

    void click_drops_a_whole_text_selection() {
        QLineEdit *top = ui.TopDisplayEdit;
        top->setText(QStringLiteral("abc"));
        top->selectAll();
        QTest::mouseRelease(top, Qt::LeftButton, {}, QPoint(2, 2));
        QTRY_VERIFY(!top->hasSelectedText());

        top->setSelection(0, 2);
        QTest::mouseRelease(top, Qt::LeftButton, {}, QPoint(2, 2));
        QCoreApplication::processEvents();
        QCOMPARE(top->selectionLength(), 2);
    }

    void clear_on_the_bottom_line() {
        ui.BeforeAbove->setText(QStringLiteral("W"));
        choose(ui.WeldTypeCombo, 3);
        composite_mode(true);
        click_tab(ui.EditTabControl, 1);
        choose(ui.Composite, 2);
        build_worked_frame();
        QCOMPARE(ui.BottomDisplayEdit->text(), worked_frame);

        click(ui.ClearButton);
        QVERIFY(ui.BottomDisplayEdit->text().isEmpty());
        QCOMPARE(form->document().stored(Line::Bottom).text, QString());
        QCOMPARE(form->document().stored(Line::Bottom).frame.symbol, char16_t(0));
        QVERIFY(!ui.DiaCheckbox->isChecked());
        QCOMPARE(ui.Datum2Combobox->currentIndex(), 0);
        QVERIFY(ui.ToleranceText->text().isEmpty());
        // The focus stays in the line whose tab is shown, not in the hidden Top line.
        QCOMPARE(form->focusWidget(), ui.BottomDisplayEdit);
        // Clear leaves the weld controls and the composite symbol alone.
        QCOMPARE(ui.BeforeAbove->text(), QStringLiteral("W"));
        QCOMPARE(ui.WeldTypeCombo->currentIndex(), 3);
        QCOMPARE(ui.Composite->currentIndex(), 2);
    }

    void clear_on_the_top_line_focuses_it() {
        ui.ToleranceText->setFocus();
        click(ui.ClearButton);
        QCOMPARE(form->focusWidget(), ui.TopDisplayEdit);
    }

    void quit_closes_the_window() {
        QVERIFY(form->isVisible());
        ui.MenuItem4->trigger();
        QVERIFY(!form->isVisible());
        form->show();
        click(ui.CloseButton);
        QVERIFY(!form->isVisible());
    }

    // The picture in composite mode.

    void composite_mode_publishes_a_picture() {
        ui.TopDisplayEdit->setText(QStringLiteral("top"));
        composite_mode(true);
        QVERIFY(clipboard_has_picture());
        QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasText());
        const QImage picture = clipboard_picture(form->picture().devicePixelRatio());
        QCOMPARE(picture, form->picture());
        QCOMPARE(picture.pixelColor(0, 0), QColor(Qt::white));

        // The paste font size changes the picture; the list's change publishes.
        const QSize at_default = picture.size();
        ui.SymbolTabControl->setCurrentIndex(4);
        choose_text(ui.FontSizeCombo, QStringLiteral("36"));
        QVERIFY(form->picture().height() > at_default.height());
        QCOMPARE(clipboard_picture().size(), form->picture().size());

        // Back to text mode: the Top line's text again.
        composite_mode(false);
        QCOMPARE(clipboard_text(), QStringLiteral("top"));
    }

    // Each publish changes the clipboard once, in either mode: nothing is put
    // and then replaced (a Wayland compositor would keep the first).
    void one_clipboard_change_per_publish() {
        ui.TopDisplayEdit->setText(worked_frame);
        for (const bool composite : {false, true}) {
            composite_mode(composite);
            QSignalSpy changes(QGuiApplication::clipboard(), &QClipboard::dataChanged);
            click(ui.ClipboardButton);
            QCOMPARE(changes.size(), 1);
            QCOMPARE(clipboard_has_picture(), composite);
        }
        composite_mode(false);
    }

    // Publishes take turns between two images: the one the clipboard holds is
    // never drawn over, and neither is allocated anew while the size stays.
    void publishes_alternate_between_two_images() {
        ui.TopDisplayEdit->setText(worked_frame);
        composite_mode(true);
        const uchar *buffers[3];
        QImage pictures[3];
        for (int i = 0; i < 3; ++i) {
            ui.TopDisplayEdit->setText(i == 1 ? worked_frame.sliced(1) + worked_frame.front()
                                              : worked_frame);
            click(ui.ClipboardButton);
            buffers[i] = form->picture().constBits();
            pictures[i] = clipboard_picture(form->picture().devicePixelRatio());
            QCOMPARE(pictures[i], form->picture());
        }
        QVERIFY(buffers[1] != buffers[0]);
        QCOMPARE(buffers[2], buffers[0]);
        QCOMPARE(pictures[2], pictures[0]);
        QVERIFY(pictures[1] != pictures[0]);
        composite_mode(false);
    }

    void a_picture_too_large_leaves_the_text() {
        ui.TopDisplayEdit->setText(worked_frame);
        composite_mode(true);
        ui.SymbolTabControl->setCurrentIndex(4);
        choose_text(ui.FontSizeCombo, QStringLiteral("36"));
        const QImage before = form->picture().copy();
        const QString line(10000, QChar(0x00E4));
        ui.TopDisplayEdit->setText(line);
        click(ui.ClipboardButton);
        QVERIFY(!clipboard_has_picture());
        QCOMPARE(clipboard_text(), line);
        // The last picture drawn stays the picture, not the one before it.
        QCOMPARE(form->picture(), before);
    }

    // The frame builder.

    void frame_from_the_controls() {
        build_worked_frame();
        QCOMPARE(ui.TopDisplayEdit->text(), worked_frame);
        QCOMPARE(ui.TopDisplayEdit->cursorPosition(), 15);
        QCOMPARE(clipboard_text(), worked_frame);
        QCOMPARE(ui.ToleranceText->text(), u({0x00F9, 0x00EE, 0x00EE, 0x00F3}));
    }

    void tolerance_field_converts_as_typed() {
        type(ui.ToleranceText, QStringLiteral("1"));
        QCOMPARE(ui.ToleranceText->text(), u({0x00EF}));
        QCOMPARE(ui.ToleranceText->cursorPosition(), 1);
        QCOMPARE(ui.TopDisplayEdit->text(), u({0x00EB, 0x00EF, 0x00ED}));
        QVERIFY(ui.ToleranceText->hasFocus());

        // Typed in the middle: the caret stays after the new character.
        QTest::keyClick(ui.ToleranceText, Qt::Key_Home);
        QTest::keyClicks(ui.ToleranceText, QStringLiteral("R"));
        QCOMPARE(ui.ToleranceText->text(), u({'R', 0x00EF}));
        QCOMPARE(ui.ToleranceText->cursorPosition(), 1);

        ui.ToleranceText->setText(QStringLiteral(" "));
        QVERIFY(ui.ToleranceText->text().isEmpty());
        QVERIFY(ui.TopDisplayEdit->text().isEmpty());
        ui.ToleranceText->setText(QStringLiteral("  "));
        QCOMPARE(ui.ToleranceText->text(), QStringLiteral("  "));
        QCOMPARE(ui.TopDisplayEdit->text(), u({0x00EB, ' ', ' ', 0x00ED}));
    }

    void tolerance_presets() {
        choose(ui.ToleranceCombobox, 5);
        QCOMPARE(ui.ToleranceText->text(), codemap::tolerance_items()[5]);
        QCOMPARE(ui.TopDisplayEdit->text(),
                 u({0x00EB}) + codemap::tolerance_items()[5] + u({0x00ED}));
        choose(ui.ToleranceCombobox, 0);
        QVERIFY(ui.ToleranceText->text().isEmpty());
        QVERIFY(ui.TopDisplayEdit->text().isEmpty());
    }

    void closing_a_list_again_rebuilds() {
        choose(ui.SymbolCombobox, 1);
        type(ui.TopDisplayEdit, QStringLiteral("typed"));
        dismiss(ui.SymbolCombobox);
        QCOMPARE(ui.TopDisplayEdit->text(), u({0x00EB, 0x00FB, 0x00ED}));
        QCOMPARE(clipboard_text(), u({0x00EB, 0x00FB, 0x00ED}));
    }

    void a_list_changed_without_its_pop_up_rebuilds() {
        QSignalSpy closes(ui.SymbolCombobox, &PopupComboBox::popupClosed);
        choose(ui.SymbolCombobox, 1);
        QCOMPARE(closes.size(), 1);
        ui.SymbolCombobox->setFocus();
        QTest::keyClick(ui.SymbolCombobox, Qt::Key_Down);
        QCOMPARE(ui.SymbolCombobox->currentIndex(), 2);
        QCOMPARE(ui.TopDisplayEdit->text(), u({0x00EB, 0x00FC, 0x00ED}));
        QCOMPARE(closes.size(), 2);
    }

    // A click on the Bottom tab while a list is open on the Top line only closes
    // the list, which rebuilds the Top line; the Bottom line is left alone.
    void a_click_outside_an_open_list_only_closes_it() {
        composite_mode(true);
        click_tab(ui.EditTabControl, 1);
        type(ui.BottomDisplayEdit, QStringLiteral("bottom"));
        click_tab(ui.EditTabControl, 0);
        choose(ui.SymbolCombobox, 1);
        type(ui.TopDisplayEdit, QStringLiteral("typed"));

        QComboBox *list = ui.ConditionCombobox;
        list->showPopup();
        QTRY_VERIFY(list->view()->isVisible());
        QTabBar *bar = ui.EditTabControl->tabBar();
        const QPoint at = bar->mapTo(form, bar->tabRect(1).center());
        QWidget *pop_up = list->view()->parentWidget();
        QVERIFY(!pop_up->geometry().contains(form->mapToGlobal(at)));
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, at);
        QTRY_VERIFY(!list->view()->isVisible());
        QCoreApplication::processEvents();

        QCOMPARE(form->document().currentLine(), Line::Top);
        QCOMPARE(ui.TopDisplayEdit->text(), u({0x00EB, 0x00FB, 0x00ED}));
        QCOMPARE(ui.BottomDisplayEdit->text(), QStringLiteral("bottom"));
    }

    void a_pop_up_closed_by_the_window_is_announced() {
        choose(ui.SymbolCombobox, 1);
        type(ui.TopDisplayEdit, QStringLiteral("typed"));
        QSignalSpy closes(ui.SymbolCombobox, &PopupComboBox::popupClosed);
        ui.SymbolCombobox->showPopup();
        QTRY_VERIFY(ui.SymbolCombobox->view()->isVisible());
        ui.SymbolCombobox->view()->parentWidget()->close();
        QTRY_COMPARE(closes.size(), 1);
        QCOMPARE(ui.TopDisplayEdit->text(), u({0x00EB, 0x00FB, 0x00ED}));
    }

    void frame_goes_to_the_bottom_line() {
        ui.TopDisplayEdit->setText(QStringLiteral("top"));
        composite_mode(true);
        click_tab(ui.EditTabControl, 1);
        choose(ui.SymbolCombobox, 6);
        QCOMPARE(ui.BottomDisplayEdit->text(), u({0x00EB, 0x00E4, 0x00ED}));
        QCOMPARE(ui.TopDisplayEdit->text(), QStringLiteral("top"));
    }

    // The line store and composite mode.

    void switching_lines_restores_each_line() {
        composite_mode(true);
        build_worked_frame();
        click_tab(ui.EditTabControl, 1);
        QCOMPARE(form->document().currentLine(), Line::Bottom);
        // The Bottom line starts from the builder's start state.
        QCOMPARE(ui.SymbolCombobox->currentIndex(), 0);
        QVERIFY(ui.ToleranceText->text().isEmpty());
        QVERIFY(!ui.DiaCheckbox->isChecked());
        choose(ui.SymbolCombobox, 6);
        choose(ui.ToleranceCombobox, 2);
        const QString bottom = ui.BottomDisplayEdit->text();
        QCOMPARE(bottom, u({0x00EB, 0x00E4, 0x00EC}) + codemap::tolerance_items()[2] + u({0x00ED}));

        for (int round = 0; round < 2; ++round) {
            click_tab(ui.EditTabControl, 0);
            QCOMPARE(ui.TopDisplayEdit->text(), worked_frame);
            QCOMPARE(ui.SymbolCombobox->currentIndex(), 1);
            QVERIFY(ui.DiaCheckbox->isChecked());
            QCOMPARE(ui.ToleranceText->text(), u({0x00F9, 0x00EE, 0x00EE, 0x00F3}));
            QCOMPARE(ui.DatumCond2ComboBox->currentText(), u({0x00DE}));
            QCOMPARE(ui.BottomDisplayEdit->text(), bottom);
            // The preset list's selection is not part of a line.
            QCOMPARE(ui.ToleranceCombobox->currentIndex(), 2);

            click_tab(ui.EditTabControl, 1);
            QCOMPARE(ui.BottomDisplayEdit->text(), bottom);
            QCOMPARE(ui.SymbolCombobox->currentIndex(), 6);
            QVERIFY(!ui.DiaCheckbox->isChecked());
            QCOMPARE(ui.ToleranceText->text(), codemap::tolerance_items()[2]);
            QCOMPARE(ui.Datum1Combobox->currentIndex(), 0);
            QCOMPARE(ui.TopDisplayEdit->text(), worked_frame);
        }
    }

    void an_emptied_line_is_not_stored() {
        composite_mode(true);
        click_tab(ui.EditTabControl, 1);
        choose(ui.SymbolCombobox, 3);
        const QString frame = ui.BottomDisplayEdit->text();
        click_tab(ui.EditTabControl, 0);
        click_tab(ui.EditTabControl, 1);
        ui.BottomDisplayEdit->selectAll();
        QTest::keyClick(ui.BottomDisplayEdit, Qt::Key_Delete);
        QVERIFY(ui.BottomDisplayEdit->text().isEmpty());
        click_tab(ui.EditTabControl, 0);
        click_tab(ui.EditTabControl, 1);
        QCOMPARE(ui.BottomDisplayEdit->text(), frame);
        QCOMPARE(ui.SymbolCombobox->currentIndex(), 3);
    }

    void the_composite_symbol_is_shared() {
        composite_mode(true);
        choose(ui.SymbolCombobox, 1);
        choose(ui.Composite, 4);
        click_tab(ui.EditTabControl, 1);
        QCOMPARE(ui.Composite->currentIndex(), 4);
        choose(ui.SymbolCombobox, 2);
        choose(ui.Composite, 7);
        click_tab(ui.EditTabControl, 0);
        QCOMPARE(ui.Composite->currentIndex(), 7);
        // Kept once for both lines.
        QCOMPARE(form->document().storedCompositeSymbol(),
                 codemap::composite_items()[7].front().unicode());

        // Leaving an empty line stores nothing: the composite symbol stored before returns.
        click(ui.ClearButton);
        choose(ui.Composite, 9);
        click_tab(ui.EditTabControl, 1);
        QCOMPARE(ui.Composite->currentIndex(), 7);
    }

    void composite_mode_on_and_off() {
        composite_mode(true);
        QVERIFY(ui.CompositeGroup->isVisibleTo(form));
        QVERIFY(ui.EditTabControl->isTabVisible(1));
        QCOMPARE(ui.EditTabControl->tabText(0), QStringLiteral("Top"));
        QCOMPARE(form->document().currentLine(), Line::Top);

        click_tab(ui.EditTabControl, 1);
        choose(ui.SymbolCombobox, 5);
        const QString bottom = ui.BottomDisplayEdit->text();
        composite_mode(false);
        QCOMPARE(form->document().currentLine(), Line::Top);
        QVERIFY(!ui.EditTabControl->isTabVisible(1));
        QVERIFY(!ui.CompositeGroup->isVisibleTo(form));
        QCOMPARE(ui.EditTabControl->tabText(0), QStringLiteral("Top"));
        QCOMPARE(form->document().stored(Line::Bottom).text, bottom);
        QCOMPARE(ui.SymbolCombobox->currentIndex(), 0);

        // Turning it on again shows the Bottom line as it was.
        composite_mode(true);
        QCOMPARE(ui.BottomDisplayEdit->text(), bottom);
    }

    void a_hidden_bottom_tab_cannot_be_reached() {
        QTabBar *bar = ui.EditTabControl->tabBar();
        const QPoint at = bar->tabRect(0).center();
        QWheelEvent wheel(at, bar->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(bar, &wheel);
        QCOMPARE(form->document().currentLine(), Line::Top);
        bar->setFocus();
        QTest::keyClick(bar, Qt::Key_Right);
        QCOMPARE(form->document().currentLine(), Line::Top);

        composite_mode(true);
        QCoreApplication::sendEvent(bar, &wheel);
        QCOMPARE(form->document().currentLine(), Line::Bottom);
    }

    void the_weld_page_forces_the_top_line() {
        composite_mode(true);
        click_tab(ui.EditTabControl, 1);
        choose(ui.SymbolCombobox, 5);
        click_tab(ui.SymbolTabControl, 3);
        QCOMPARE(form->document().currentLine(), Line::Top);
        QVERIFY(!ui.EditTabControl->isTabVisible(1));
        click_tab(ui.SymbolTabControl, 0);
        QVERIFY(ui.EditTabControl->isTabVisible(1));

        composite_mode(false);
        click_tab(ui.SymbolTabControl, 3);
        click_tab(ui.SymbolTabControl, 0);
        QVERIFY(!ui.EditTabControl->isTabVisible(1));
    }

    // Lines are named, not numbered, so no other index can be given; a click
    // on the tab of the current line stores and restores nothing.
    void other_line_indexes_change_nothing() {
        static_assert(!std::is_convertible_v<int, Line>);
        composite_mode(true);
        build_worked_frame();
        const StoredLine top = form->document().stored(Line::Top),
                         bottom = form->document().stored(Line::Bottom);
        type(ui.TopDisplayEdit, QStringLiteral("x"));
        click_tab(ui.EditTabControl, 0);
        QCOMPARE(form->document().stored(Line::Top), top);
        QCOMPARE(form->document().stored(Line::Bottom), bottom);
        QCOMPARE(ui.TopDisplayEdit->text(), worked_frame + u'x');
        QCOMPARE(ui.SymbolCombobox->currentText(), u({0x00FB}));
    }

    // The keyboard, as a drafter uses it.

    void typing_at_start_goes_into_the_top_line() {
        QVERIFY(QTest::qWaitForWindowActive(form));
        QCOMPARE(QApplication::focusWidget(), ui.TopDisplayEdit);
        type_into_window("ab");
        QCOMPARE(ui.TopDisplayEdit->text(), QStringLiteral("ab"));
        QCOMPARE(clipboard_text(), QStringLiteral("ab"));
    }

    void to_clipboard_gives_the_line_back_its_focus() {
        QVERIFY(QTest::qWaitForWindowActive(form));
        type(ui.TopDisplayEdit, QStringLiteral("abcd"));
        ui.TopDisplayEdit->setCursorPosition(2);
        click(ui.ClipboardButton);
        QCOMPARE(QApplication::focusWidget(), ui.TopDisplayEdit);
        QCOMPARE(ui.TopDisplayEdit->cursorPosition(), 2);
        // Space types into the line instead of pressing the button again.
        type_into_window("x y");
        QCOMPARE(ui.TopDisplayEdit->text(), QStringLiteral("abx ycd"));
        QCOMPARE(clipboard_text(), QStringLiteral("abx ycd"));

        // Reached by Tab and pressed with Space, it too leaves the focus in the current line.
        composite_mode(true);
        click_tab(ui.EditTabControl, 1);
        type(ui.BottomDisplayEdit, QStringLiteral("bottom"));
        ui.BottomDisplayEdit->setCursorPosition(3);
        ui.ClipboardButton->setFocus(Qt::TabFocusReason);
        QTest::keyClick(ui.ClipboardButton, Qt::Key_Space);
        QCOMPARE(QApplication::focusWidget(), ui.BottomDisplayEdit);
        QCOMPARE(ui.BottomDisplayEdit->cursorPosition(), 3);
    }

    void a_list_pick_gives_the_line_the_focus() {
        QVERIFY(QTest::qWaitForWindowActive(form));
        // Picked with the mouse.
        QComboBox *list = ui.SymbolCombobox;
        list->showPopup();
        QTRY_VERIFY(list->view()->isVisible());
        const QRect item = list->view()->visualRect(list->model()->index(1, 0));
        // A release soon after the pop-up opened is taken as the end of the opening click.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QWidget *viewport = list->view()->viewport();
        QTest::mouseClick(
            viewport->window()->windowHandle(), Qt::LeftButton, {},
            viewport->mapTo(viewport->window(), QPoint(viewport->width() / 2, item.center().y())));
        QTRY_VERIFY(!list->view()->isVisible());
        QCoreApplication::processEvents();
        QCOMPARE(ui.TopDisplayEdit->text(), u({0x00EB, 0x00FB, 0x00ED}));
        QCOMPARE(QApplication::focusWidget(), ui.TopDisplayEdit);
        QCOMPARE(ui.TopDisplayEdit->cursorPosition(), 3);

        // A weld list leaves the Top line's caret where it was.
        click_tab(ui.SymbolTabControl, 3);
        type(ui.BeforeAbove, QStringLiteral("W"));
        ui.TopDisplayEdit->setCursorPosition(0);
        choose(ui.WeldTypeCombo, 2);
        QCOMPARE(form->focusWidget(), ui.TopDisplayEdit);
        QCOMPARE(ui.TopDisplayEdit->cursorPosition(), 0);
    }

    // Ctrl+L reaches the quick entry from every page and control, its text
    // selected to be typed over; the keys publish nothing on their way. The
    // Weld page has a quick entry of its own (tests/app/test_weld_entry.cpp).
    void ctrl_l_goes_to_the_quick_entry_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("from"); // the control with the keys
        QTest::newRow("Top line") << 0 << "TopDisplayEdit";
        QTest::newRow("tolerance field") << 0 << "ToleranceText";
        QTest::newRow("Settings page") << 4 << "StandardCombo";
        QTest::newRow("palette page") << 1 << "TopDisplayEdit";
    }
    void ctrl_l_goes_to_the_quick_entry() {
        QFETCH(int, page);
        QFETCH(QString, from);
        QVERIFY(QTest::qWaitForWindowActive(form));
        ui.QuickEntry->setText(QStringLiteral("pos 0.1"));
        type(ui.TopDisplayEdit, QStringLiteral("ab"));
        click_tab(ui.SymbolTabControl, page);
        auto *control = form->findChild<QWidget *>(from);
        control->setFocus();
        QCOMPARE(QApplication::focusWidget(), control);
        const QString top = ui.TopDisplayEdit->text();
        QSignalSpy published(&form->publisher(), &Publisher::published);
        // Through the window: each key goes where the focus is at that moment.
        QTest::keyClick(form->windowHandle(), Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(ui.SymbolTabControl->currentIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), ui.QuickEntry);
        QCOMPARE(ui.QuickEntry->selectedText(), QStringLiteral("pos 0.1"));
        QCOMPARE(ui.TopDisplayEdit->text(), top);
        QCOMPARE(published.count(), 0);
        auto *item = form->findChild<QAction *>(QStringLiteral("QuickEntryItem"));
        QVERIFY(ui.MenuItem1->actions().contains(item));
        QCOMPARE(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
    }

    // Every field of the builder pages says what it holds; the Weld page's
    // ends are captioned as the text form names them, their accessible names
    // kept.
    void fields_explain_themselves() {
        for (QWidget *page : {ui.SymbolTabControl->widget(0), ui.SymbolTabControl->widget(3)})
            for (QWidget *w : page->findChildren<QWidget *>())
                if (qobject_cast<QComboBox *>(w) || qobject_cast<QLineEdit *>(w) ||
                    qobject_cast<QCheckBox *>(w))
                    QVERIFY2(!w->toolTip().isEmpty(), qPrintable(w->objectName()));
        const auto caption = [this](const char *name) {
            return form->findChild<QGroupBox *>(QString::fromLatin1(name));
        };
        QCOMPARE(caption("GroupBox4")->title(), QStringLiteral("Left end"));
        QCOMPARE(caption("GroupBox4")->accessibleName(), QStringLiteral("Front"));
        QCOMPARE(caption("GroupBox6")->title(), QStringLiteral("Right end"));
        QCOMPARE(caption("GroupBox6")->accessibleName(), QStringLiteral("End"));
    }

    // Leaving a page whose control has the focus hands it to the line as it
    // is, not with all its text selected for the next key to replace.
    void a_page_switch_hands_the_keys_to_the_line() {
        QVERIFY(QTest::qWaitForWindowActive(form));
        type(ui.TopDisplayEdit, QStringLiteral("abc"));
        ui.TopDisplayEdit->setCursorPosition(1);
        ui.ConditionCombobox->setFocus();
        click_tab(ui.SymbolTabControl, 1);
        QCOMPARE(QApplication::focusWidget(), ui.TopDisplayEdit);
        QVERIFY(!ui.TopDisplayEdit->hasSelectedText());
        QCOMPARE(ui.TopDisplayEdit->cursorPosition(), 1);
    }

    // Tab walks each page in reading order from its first control, then the current line.
    void tab_order_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("composite");
        QTest::addColumn<QStringList>("order"); // from the page's first control
        const QStringList page{"SymbolCombobox",     "DiaCheckbox",       "ToleranceText",
                               "ToleranceCombobox",  "ConditionCombobox", "Datum1Combobox",
                               "DatumCond1ComboBox", "Datum2Combobox",    "DatumCond2ComboBox",
                               "Datum3Combobox",     "DatumCond3ComboBox"};
        QTest::newRow("one line") << 0 << false
                                  << page + QStringList{"QuickEntry", "TopDisplayEdit"};
        QTest::newRow("composite, Bottom line")
            << 0 << true << page + QStringList{"Composite", "QuickEntry", "BottomDisplayEdit"};
        QTest::newRow("Weld") << 3 << false
                              << QStringList{"WeldFrontCombo", "WeldTypeCombo",  "WeldEndCombo",
                                             "BeforeAbove",    "BeforeBelow",    "AfterAbove",
                                             "AfterBelow",     "WeldMoreButton", "TopDisplayEdit"};
        QTest::newRow("Settings") << 4 << false
                                  << QStringList{"FontSizeCombo", "ImageOnly", "StandardCombo",
                                                 "TopDisplayEdit"};
    }
    void tab_order() {
        QFETCH(int, page);
        QFETCH(bool, composite);
        QFETCH(QStringList, order);
        QVERIFY(QTest::qWaitForWindowActive(form));
        if (composite) {
            composite_mode(true);
            click_tab(ui.EditTabControl, 1);
        }
        ui.SymbolTabControl->setCurrentIndex(page);
        form->findChild<QWidget *>(order.front())->setFocus(Qt::TabFocusReason);
        QStringList seen{QApplication::focusWidget()->objectName()};
        while (seen.size() < order.size()) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(seen, order);
    }

    // A full line refuses an insertion whole, with a beep, rather than keep part of it.
    void a_full_line_refuses_insertions_data() {
        QTest::addColumn<int>("length");   // of the line before
        QTest::addColumn<int>("selected"); // characters selected at its end
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<bool>("taken");
        const QString pair = QString::fromUtf8("\xF0\x9F\x98\x80"); // one code point, two units
        const int full = 32767;
        QTest::newRow("palette, full") << full << 0 << "palette" << QString() << false;
        QTest::newRow("palette, one free") << full - 1 << 0 << "palette" << QString() << true;
        QTest::newRow("typing, full") << full << 0 << "type"
                                      << "x" << false;
        QTest::newRow("paste that fits") << full - 2 << 0 << "paste"
                                         << "xy" << true;
        QTest::newRow("paste past the limit") << full - 2 << 0 << "paste"
                                              << "xyz" << false;
        QTest::newRow("pair on the limit") << full - 1 << 0 << "paste" << pair << false;
        QTest::newRow("pair that fits") << full - 2 << 0 << "paste" << pair << true;
        QTest::newRow("paste over a selection") << full << 3 << "paste"
                                                << "xyz" << true;
    }
    void a_full_line_refuses_insertions() {
        QFETCH(int, length);
        QFETCH(int, selected);
        QFETCH(QString, how);
        QFETCH(QString, inserted);
        QFETCH(bool, taken);
        QLineEdit *top = ui.TopDisplayEdit;
        const QString before(length, QChar(0x00E4));
        top->setText(before);
        top->setFocus();
        top->setCursorPosition(10);
        if (selected > 0)
            top->setSelection(length - selected, selected);
        QSignalSpy refused(top, &QLineEdit::inputRejected);
        if (how == QStringLiteral("palette")) {
            ui.SymbolTabControl->setCurrentIndex(1);
            inserted = speed_button(1)->text();
            click(speed_button(1));
        } else if (how == QStringLiteral("type")) {
            QTest::keyClicks(top, inserted);
        } else {
            QGuiApplication::clipboard()->setText(inserted);
            QTest::keyClick(top, Qt::Key_V, Qt::ControlModifier);
        }
        if (taken) {
            QCOMPARE(refused.size(), 0);
            QCOMPARE(top->text().size(), length - selected + inserted.size());
            QVERIFY(top->text().contains(inserted));
        } else {
            QCOMPARE(refused.size(), 1);
            QCOMPARE(top->text(), before);
            QCOMPARE(top->cursorPosition(), 10);
        }
        QVERIFY(top->text().size() <= 32767);
    }

    // Every action publishes once: nested changes of the program's own (a
    // converted tolerance, a preset written into the field, a line's
    // selection shown again) publish nothing of their own.
    void one_publish_per_action_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("publishes");
        const std::pair<const char *, int> rows[] = {
            {"key in the line", 1},
            {"palette symbol", 1},
            {"list", 1},
            {"diameter", 1},
            {"tolerance digit", 1},
            {"preset", 1},
            {"empty preset", 1},
            {"empty preset, empty field", 0},
            {"composite symbol", 1},
            {"weld list", 1},
            {"weld key", 1},
            {"clear", 1},
            {"to clipboard", 1},
            {"paste size", 1},
            {"composite mode", 1},
            {"switch lines", 0},
            {"weld page", 0},
        };
        for (const auto &[action, publishes] : rows)
            QTest::newRow(action) << QString::fromLatin1(action) << publishes;
    }
    void one_publish_per_action() {
        QFETCH(QString, action);
        QFETCH(int, publishes);
        // Both lines hold frames of their own, the Top line's with a diameter
        // and a tolerance, so that showing either line changes every control.
        composite_mode(true);
        build_worked_frame();
        click_tab(ui.EditTabControl, 1);
        choose(ui.SymbolCombobox, 6);
        click_tab(ui.EditTabControl, 0);
        QCOMPARE(ui.ToleranceText->text(), u({0x00F9, 0x00EE, 0x00EE, 0x00F3}));

        QSignalSpy published(&form->publisher(), &Publisher::published);
        if (action == "key in the line") {
            QTest::keyClick(ui.TopDisplayEdit, Qt::Key_X);
        } else if (action == "palette symbol") {
            ui.SymbolTabControl->setCurrentIndex(1);
            click(speed_button(1));
        } else if (action == "list") {
            choose(ui.SymbolCombobox, 3);
        } else if (action == "diameter") {
            click(ui.DiaCheckbox);
        } else if (action == "tolerance digit") {
            type(ui.ToleranceText, QStringLiteral("7"));
        } else if (action == "preset") {
            choose(ui.ToleranceCombobox, 2);
        } else if (action == "empty preset") {
            choose(ui.ToleranceCombobox, 0);
        } else if (action == "empty preset, empty field") {
            ui.ToleranceText->clear();
            published.clear();
            choose(ui.ToleranceCombobox, 0);
        } else if (action == "composite symbol") {
            choose(ui.Composite, 3);
        } else if (action == "weld list") {
            click_tab(ui.SymbolTabControl, 3);
            choose(ui.WeldTypeCombo, 3);
        } else if (action == "weld key") {
            type(ui.BeforeAbove, QStringLiteral("w"));
        } else if (action == "clear") {
            click(ui.ClearButton);
        } else if (action == "to clipboard") {
            click(ui.ClipboardButton);
        } else if (action == "paste size") {
            ui.SymbolTabControl->setCurrentIndex(4);
            choose_text(ui.FontSizeCombo, QStringLiteral("24"));
        } else if (action == "composite mode") {
            ui.SymbolTabControl->setCurrentIndex(4);
            click(ui.ImageOnly);
        } else if (action == "switch lines") {
            click_tab(ui.EditTabControl, 1);
            click_tab(ui.EditTabControl, 0);
            click_tab(ui.EditTabControl, 1);
        } else if (action == "weld page") {
            click_tab(ui.EditTabControl, 1);
            click_tab(ui.SymbolTabControl, 3);
        }
        QCOMPARE(published.size(), publishes);
    }

    // The weld builder.

    void weld_symbol_from_the_controls() {
        ui.BottomDisplayEdit->setText(QStringLiteral("bottom"));
        click_tab(ui.SymbolTabControl, 3);
        choose_text(ui.WeldFrontCombo, u({0x013F}));
        choose_text(ui.WeldTypeCombo, u({0x0123}));
        choose_text(ui.WeldEndCombo, u({0x0102}));
        type(ui.BeforeBelow, QStringLiteral("1/4"));
        type(ui.AfterBelow, QStringLiteral("2-3"));
        const QString weld = worked_weld;
        QCOMPARE(ui.TopDisplayEdit->text(), weld);
        QCOMPARE(clipboard_text(), weld);
        QCOMPARE(ui.BottomDisplayEdit->text(), QStringLiteral("bottom"));
        // The document keeps the selection beside the frames, texts as typed.
        const WeldSelection chosen{
            0x013F, 0x0123, 0x0102, {}, QStringLiteral("1/4"), {}, QStringLiteral("2-3")};
        QVERIFY(form->document().weld() == chosen);

        // An arrow key rebuilds, overwriting what was typed into the Top line;
        // the Top line's caret stays where it was.
        type(ui.TopDisplayEdit, QStringLiteral("zz"));
        ui.TopDisplayEdit->setCursorPosition(3);
        QTest::keyClick(ui.AfterBelow, Qt::Key_Left);
        QCOMPARE(ui.TopDisplayEdit->text(), weld);
        QCOMPARE(ui.TopDisplayEdit->cursorPosition(), 3);
        ui.TopDisplayEdit->setSelection(8, -5);
        QTest::keyClick(ui.AfterBelow, Qt::Key_Left);
        QCOMPARE(ui.TopDisplayEdit->selectionStart(), 3);
        QCOMPARE(ui.TopDisplayEdit->selectionLength(), 5);
        QCOMPARE(ui.TopDisplayEdit->cursorPosition(), 3);
    }

    // The most common weld, appended after the list's first 47 types: a fillet
    // on the arrow side with its size and length-pitch, drawn by the font.
    void fillet_weld_from_the_controls() {
        click_tab(ui.SymbolTabControl, 3);
        const int fillet = int(codemap::weld_type_items().indexOf(u({0x0143})));
        QCOMPARE(fillet, 48);
        QCOMPARE(ui.WeldTypeCombo->itemData(fillet, Qt::ToolTipRole).toString(),
                 QStringLiteral("Fillet weld, arrow side"));
        QCOMPARE(ui.WeldTypeCombo->itemData(fillet, Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Fillet weld, arrow side"));
        choose_text(ui.WeldFrontCombo, u({0x013F}));
        choose(ui.WeldTypeCombo, fillet);
        choose_text(ui.WeldEndCombo, u({0x0102}));
        type(ui.BeforeBelow, QStringLiteral("1/4"));
        type(ui.AfterBelow, QStringLiteral("2-5"));
        const QString weld =
            u({0x013F, 0x0227, 0x0225, 0x022A, 0x0143, 0x0228, 0x0223, 0x022B, 0x0102});
        QCOMPARE(ui.TopDisplayEdit->text(), weld);
        QCOMPARE(clipboard_text(), weld);
        QVERIFY(QFontMetrics(ui.TopDisplayEdit->font()).inFontUcs4(0x0143));
    }

    void weld_fields_take_capitals() {
        click_tab(ui.SymbolTabControl, 3);
        type(ui.BeforeAbove, QStringLiteral("a"));
        QCOMPARE(ui.BeforeAbove->text(), QStringLiteral("A"));
        QCOMPARE(ui.TopDisplayEdit->text(), u({0x0391}));

        // Pasted lower case stays in the field and is left out of the symbol.
        ui.AfterAbove->setText(QStringLiteral("b#"));
        QTest::keyClick(ui.AfterAbove, Qt::Key_End);
        QCOMPARE(ui.AfterAbove->text(), QStringLiteral("b#"));
        QCOMPARE(ui.TopDisplayEdit->text(), u({0x0391}));

        // Nothing chosen, every field empty: the Top line empties.
        ui.BeforeAbove->clear();
        ui.AfterAbove->clear();
        QTest::keyClick(ui.AfterAbove, Qt::Key_Shift);
        QVERIFY(ui.TopDisplayEdit->text().isEmpty());
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
