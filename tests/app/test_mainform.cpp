// The main window, driven through its controls on the offscreen platform.
#include "codemap.h"
#include "symbol_string.h"
#include "window_driver.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWheelEvent>

using namespace drive;

namespace {

// Returns the clipboard's plain text, which the tests read to see what the form last published
// there.
QString clipboard_text() {
    return QGuiApplication::clipboard()->text();
}

// Keys typed into the window, reaching whichever control has the focus.
void type_into_window(const char *keys) {
    // Keys go to the window's handle rather than to a widget, so the window routes them to the
    // focused control as real typing would. QVERIFY fails the test and returns early if nothing
    // has the focus.
    QWidget *w = QApplication::focusWidget();
    QVERIFY(w);
    for (const char *k = keys; *k; ++k)
        QTest::keyClick(w->window()->windowHandle(), *k);
}

} // namespace

// Each private slot runs against a fresh TMainForm, built and shown in init and deleted in
// cleanup. HOME points at the temporary directory home for the whole run, so the form's settings
// file and data folder never touch the real home directory.
class TestMainForm : public QObject {
    Q_OBJECT

    QTemporaryDir home;
    // Owned by the test: it is null between tests, created in init and deleted in cleanup.
    TMainForm *form = nullptr;

    // Palette buttons are found by the object name SpeedButton1 to SpeedButton128. findChild
    // returns null until a palette page has been shown and the buttons built.
    QToolButton *speed_button(int n) {
        return form->findChild<QToolButton *>(QStringLiteral("SpeedButton%1").arg(n));
    }

    // Page 4 is the Settings page, which holds the ImageOnly box. The box is clicked only when its
    // state differs, because a click toggles it. The Tolerance page is made current again
    // afterwards, so the calling test goes on from the builder page.
    void composite_mode(bool on) {
        form->SymbolTabControl->setCurrentIndex(4);
        if (form->ImageOnly->isChecked() != on)
            click(form->ImageOnly);
        QCOMPARE(form->ImageOnly->isChecked(), on);
        form->SymbolTabControl->setCurrentIndex(0);
    }

    // Builds the worked example frame in the current line through the controls.
    void build_worked_frame() {
        // Each choice rebuilds the current line, whether that is Top or, in composite mode,
        // Bottom. Tests compare the result with worked_frame. The typed ".005" is converted
        // character by character: frame_from_the_controls expects the four code points 0x00F9
        // 0x00EE 0x00EE 0x00F3 in the field.
        choose_text(form->SymbolCombobox, u({0x00FB}));
        click(form->DiaCheckbox);
        type(form->ToleranceText, QStringLiteral(".005"));
        choose_text(form->ConditionCombobox, u({0x00DE}));
        choose_text(form->Datum1Combobox, QStringLiteral("A"));
        choose_text(form->Datum2Combobox, QStringLiteral("B"));
        choose_text(form->DatumCond2ComboBox, u({0x00DE}));
    }

private slots:
    // HOME must be set before any form exists, because the form reads its data folder from it
    // (start_up_state checks Label3 against this path).
    void initTestCase() {
        QVERIFY(home.isValid());
        qputenv("HOME", home.path().toLocal8Bit());
    }

    void init() {
        // Each test starts as on a first run: a window closed earlier left its settings.
        QFile::remove(home.filePath(QStringLiteral("SorvikWizard.ini")));
        // The clipboard gets a known text so a test can tell whether the form published anything.
        // start_up_state expects it still to read "before" after the form is shown.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        form = new TMainForm;
        form->show();
        // Waits until the window is exposed, so the geometry, visibility and focus checks see a
        // window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }

    void cleanup() {
        // Deleting the form after every test keeps no widget state from one test to the next. init
        // removes the settings file before building the next form.
        delete form;
        form = nullptr;
    }

    void start_up_state() {
        QVERIFY(form->form_ready);
        QVERIFY(!form->restoring_tab && !form->setting_focus);
        QCOMPARE(form->windowTitle(), QStringLiteral("Sorvik Wizard by Ondrel Software"));
        QVERIFY(form->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(form->centralWidget()->size(), QSize(400, 281));
        QCOMPARE(form->SymbolTabControl->currentIndex(), 0);
        QCOMPARE(form->EditTabControl->currentIndex(), 0);
        QVERIFY(!form->EditTabControl->isTabVisible(1));
        QCOMPARE(form->EditTabControl->tabText(0), QString());
        QVERIFY(!form->CompositeGroup->isVisibleTo(form));
        QVERIFY(form->TopDisplayEdit->text().isEmpty());
        // Both stored lines equal a default-constructed tab_data_type, so nothing is stored until
        // a line is left.
        QCOMPARE(form->line_store.top(), tab_data_type{});
        QCOMPARE(form->line_store.bottom(), tab_data_type{});
        // The folder shown is the HOME set in initTestCase, followed by a trailing slash.
        QCOMPARE(form->Label3->text(), QStringLiteral("Data folder= ") + home.path() + u'/');
        QCOMPARE(clipboard_text(), QStringLiteral("before"));
        QStringList pages;
        for (int i = 0; i < form->SymbolTabControl->count(); ++i)
            pages << form->SymbolTabControl->tabText(i);
        QCOMPARE(pages, QStringList({"Tolerance", "Symbols", "Symbols2", "Weld", "Settings"}));
        // The three texts are joined with '|' so one comparison reports all of them on a failure.
        const QStringList menu{"About", "Quit", "Install Font"};
        QCOMPARE(form->MenuItem2->text() + u'|' + form->MenuItem4->text() + u'|' +
                     form->MenuItem5->text(),
                 menu.join(u'|'));
        // Quit uses the platform's standard quit key sequence rather than a fixed key.
        QCOMPARE(form->MenuItem4->shortcut(), QKeySequence(QKeySequence::Quit));
    }

    // Every list is filled from the codemap tables in table order. The font-size list starts with
    // no entry chosen, and the datum and condition lists carry per-item fonts.
    void lists_hold_the_code_map() {
        // Collects a combo box's item texts in order, for comparison with a codemap list.
        const auto items = [](QComboBox *c) {
            QStringList l;
            for (int i = 0; i < c->count(); ++i)
                l << c->itemText(i);
            return l;
        };
        QCOMPARE(items(form->SymbolCombobox), codemap::symbol_items());
        QCOMPARE(items(form->Composite), codemap::composite_items());
        QCOMPARE(items(form->ToleranceCombobox), codemap::tolerance_items());
        QCOMPARE(items(form->WeldTypeCombo), codemap::weld_type_items());
        QCOMPARE(items(form->FontSizeCombo), codemap::font_size_items());
        // An index of -1 means no paste font size is chosen on a first run.
        QCOMPARE(form->FontSizeCombo->currentIndex(), -1);
        for (QComboBox *c : {form->Datum1Combobox, form->Datum2Combobox, form->Datum3Combobox}) {
            QCOMPARE(items(c), codemap::datum_items());
            for (int i = 0; i < c->count(); ++i)
                QCOMPARE(c->itemData(i, Qt::FontRole).value<QFont>().pixelSize(), 14);
        }
        for (QComboBox *c :
             {form->DatumCond1ComboBox, form->DatumCond2ComboBox, form->DatumCond3ComboBox}) {
            QCOMPARE(items(c), codemap::condition_items());
            // Only item 3 of each condition list is checked for its own FontRole font, both family
            // and 14-pixel size.
            const QFont f = c->itemData(3, Qt::FontRole).value<QFont>();
            QCOMPARE(f.family(), QStringLiteral("Sorvik"));
            QCOMPARE(f.pixelSize(), 14);
        }
        // Items also carry tooltips through ToolTipRole; item 2 of the condition list is checked
        // as one example.
        QCOMPARE(form->ConditionCombobox->itemData(2, Qt::ToolTipRole).toString(),
                 QStringLiteral("circled M (maximum material condition)"));
    }

    // A list's pop-up is built when first opened and shows the list's font.
    void pop_ups_show_their_lists_fonts() {
        // Page 4 is made current so that FontSizeCombo, which lives on it, is shown and can open
        // its pop-up.
        form->SymbolTabControl->setCurrentIndex(4);
        for (PopupComboBox *c : {form->SymbolCombobox, form->Datum1Combobox, form->FontSizeCombo}) {
            // Each pop-up is opened, compared with its list's font family and pixel size, then
            // closed with Escape. The next list then opens with no pop-up left up.
            c->showPopup();
            QTRY_VERIFY(c->view()->isVisible());
            QCOMPARE(c->view()->font().family(), c->font().family());
            QCOMPARE(c->view()->font().pixelSize(), c->font().pixelSize());
            QTest::keyClick(c->view(), Qt::Key_Escape);
            QTRY_VERIFY(!c->view()->isVisible());
        }
        // A font given later reaches the pop-up, also one built but not yet
        // shown (as the accessibility bridge does when it asks for the view).
        QFont larger = form->SymbolCombobox->font();
        // The 18-pixel font is set after the pop-ups exist. ConditionCombobox's view is first
        // built by the view() call on the next lines, without being shown.
        larger.setPixelSize(18);
        for (PopupComboBox *c : {form->SymbolCombobox, form->ConditionCombobox}) {
            // Asking for the view here builds it without showing it, before setFont runs.
            QVERIFY(c->view());
            c->setFont(larger);
            c->showPopup();
            QTRY_VERIFY(c->view()->isVisible());
            QCOMPARE(c->view()->font().pixelSize(), 18);
            QTest::keyClick(c->view(), Qt::Key_Escape);
            QTRY_VERIFY(!c->view()->isVisible());
        }
    }

    // Gathers the code units of both palette pages row by row. This is the same order in which the
    // buttons are numbered.
    void palette_buttons() {
        std::vector<char16_t> codes;
        for (const auto *page : {&codemap::palette_symbols(), &codemap::palette_symbols2()})
            for (const auto &row : *page)
                codes.insert(codes.end(), row.begin(), row.end());
        // The two pages together hold 128 characters, one per button.
        QCOMPARE(codes.size(), size_t(128));
        // Built when a palette page is first shown; either page builds both.
        click_tab(form->SymbolTabControl, 2);
        for (int n = 1; n <= 128; ++n) {
            QToolButton *b = speed_button(n);
            QVERIFY2(b, qPrintable(QString::number(n)));
            QCOMPARE(b->text(), QString(QChar(codes[size_t(n - 1)])));
            // Buttons 1 to 72 sit on the first palette page and 73 to 128 on the second, so the
            // first page holds 72 of the 128 code units.
            QCOMPARE(b->parentWidget(), n <= 72 ? form->TabItem2 : form->TabItem3);
            QVERIFY(!b->isHidden());
            // Button 60 alone uses a 10-pixel font; every other button uses 15.
            QCOMPARE(b->font().pixelSize(), n == 60 ? 10 : 15);
            QCOMPARE(b->height(), 22);
            QVERIFY(!b->toolTip().isEmpty());
        }
        // Fixed positions for a few buttons: button 59 is one pixel wider than button 1.
        QCOMPARE(speed_button(1)->geometry(), QRect(2, 4, 24, 22));
        QCOMPARE(speed_button(28)->geometry(), QRect(323, 27, 24, 22));
        QCOMPARE(speed_button(59)->geometry(), QRect(360, 74, 25, 22));
        QCOMPARE(speed_button(128)->pos(), QPoint(357, 80));
        // Tooltips come with the buttons; button 31's is checked as one example.
        QCOMPARE(speed_button(31)->toolTip(), QStringLiteral("total runout"));
    }

    // The style's page frame must not cut off any control the pages hold.
    void every_control_fits_its_page() {
        // Each page is made current before its children are checked, so its geometry is laid out.
        // Every visible direct child must lie wholly inside the page's rect; on a failure the
        // offending child's object name is printed.
        for (QTabWidget *tabs : {form->SymbolTabControl, form->EditTabControl})
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                QWidget *page = tabs->widget(i);
                for (auto *child : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                    if (!child->isHidden())
                        QVERIFY2(page->rect().contains(child->geometry()),
                                 qPrintable(child->objectName()));
            }
    }

    // Worked example for the last row: in "abcd", caret 3 with 2 characters selected before it
    // selects "bc". The palette inserts at the caret without replacing the selection, giving "abc"
    // + U+00C0 + "d" with the caret at 4.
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
                click_tab(form->EditTabControl, 1);
                QCOMPARE(form->current_line(), 1);
            }
            QLineEdit *e = form->line_edit(line);
            e->setText(text);
            if (selection > 0)
                e->setSelection(caret - selection, selection);
            else
                e->setCursorPosition(caret);
            QCOMPARE(e->cursorPosition(), caret);
            form->TopDisplayEdit->setText(line == 1 ? QStringLiteral("top") : text);
            if (line == 0 && selection > 0)
                e->setSelection(caret - selection, selection);
            else if (line == 0)
                e->setCursorPosition(caret);
            // Page 1 is the Symbols page, where SpeedButton1 lives.
            form->SymbolTabControl->setCurrentIndex(1);
            click(speed_button(1));
            QCOMPARE(e->text(), expected);
            QCOMPARE(e->cursorPosition(), expected_caret);
            // After the insert the selection is gone and the edited line has the focus back from
            // the button.
            QVERIFY(!e->hasSelectedText());
            QVERIFY(e->hasFocus());
            // The clipboard gets the Top line as text; composite mode puts a picture.
            if (line == 0)
                QCOMPARE(clipboard_text(), expected);
        }
    }

    // The clipboard button publishes the whole Top line, not its selection, and leaves the
    // selection as it was. U+0000 characters are removed from the line itself as well as from what
    // is published.
    void publish_keeps_the_selection_and_drops_nulls() {
        QLineEdit *top = form->TopDisplayEdit;
        top->setText(QStringLiteral("abcdef"));
        top->setSelection(1, 3);
        click(form->ClipboardButton);
        QCOMPARE(clipboard_text(), QStringLiteral("abcdef"));
        QCOMPARE(top->selectionStart(), 1);
        QCOMPARE(top->selectionLength(), 3);

        // Four characters in, two out: "a", NUL, "b", NUL becomes "ab" in both the line and the
        // clipboard.
        top->setText(QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b") + QChar(u'\0'));
        click(form->ClipboardButton);
        QCOMPARE(top->text(), QStringLiteral("ab"));
        QCOMPARE(clipboard_text(), QStringLiteral("ab"));

        // A line of nothing but U+0000 becomes empty and leaves the clipboard alone.
        top->setText(QString(2, QChar(u'\0')));
        click(form->ClipboardButton);
        QVERIFY(top->text().isEmpty());
        QCOMPARE(clipboard_text(), QStringLiteral("ab"));
    }

    // Any key in the Top line republishes it, even one that changes no text. A key in the Bottom
    // line does not publish.
    void typing_publishes_the_top_line_only() {
        type(form->TopDisplayEdit, QStringLiteral("xy"));
        QCOMPARE(clipboard_text(), QStringLiteral("xy"));
        QGuiApplication::clipboard()->setText(QStringLiteral("other"));
        QTest::keyClick(form->TopDisplayEdit, Qt::Key_Left);
        // The clipboard was set to "other" just before, so reading "xy" shows that the Left key,
        // which moved the caret from 2 to 1, published the Top line again.
        QCOMPARE(clipboard_text(), QStringLiteral("xy"));
        QCOMPARE(form->TopDisplayEdit->cursorPosition(), 1);

        // Composite mode is turned on and off again so that BottomDisplayEdit has been in use,
        // then its End key is checked to leave the Top line's text on the clipboard.
        composite_mode(true);
        composite_mode(false);
        form->BottomDisplayEdit->setText(QStringLiteral("bottom"));
        QTest::keyClick(form->BottomDisplayEdit, Qt::Key_End);
        QCOMPARE(clipboard_text(), QStringLiteral("xy"));
    }

    // The context menu's Paste (like a middle-button paste or a drop) edits a
    // line or weld field without a key release, and still publishes.
    void an_edit_without_keys_publishes() {
        // paste() edits without any key event, yet the Top line still publishes "A" plus the
        // pasted "B".
        type(form->TopDisplayEdit, QStringLiteral("A"));
        QGuiApplication::clipboard()->setText(QStringLiteral("B"));
        form->TopDisplayEdit->paste();
        QCOMPARE(clipboard_text(), QStringLiteral("AB"));

        // Page 3 is the Weld page. A paste into a weld field rebuilds the Top line from the weld
        // controls: "1" below and before becomes U+0227.
        click_tab(form->SymbolTabControl, 3);
        QGuiApplication::clipboard()->setText(QStringLiteral("1"));
        form->BeforeBelow->paste();
        QCOMPARE(form->TopDisplayEdit->text(), u({0x0227}));
        QCOMPARE(clipboard_text(), u({0x0227}));
    }

    // A left-button release over a fully selected line drops the selection, which may happen after
    // the event, hence QTRY_VERIFY. A partial selection is kept.
    void click_drops_a_whole_text_selection() {
        QLineEdit *top = form->TopDisplayEdit;
        top->setText(QStringLiteral("abc"));
        top->selectAll();
        QTest::mouseRelease(top, Qt::LeftButton, {}, QPoint(2, 2));
        QTRY_VERIFY(!top->hasSelectedText());

        top->setSelection(0, 2);
        QTest::mouseRelease(top, Qt::LeftButton, {}, QPoint(2, 2));
        // Lets any queued handling of the release run before checking that the two-character
        // selection survived.
        QCoreApplication::processEvents();
        QCOMPARE(top->selectionLength(), 2);
    }

    void clear_on_the_bottom_line() {
        // The weld field and weld type are set before Clear, so the test can show Clear leaves
        // them alone.
        form->BeforeAbove->setText(QStringLiteral("W"));
        choose(form->WeldTypeCombo, 3);
        composite_mode(true);
        click_tab(form->EditTabControl, 1);
        choose(form->Composite, 2);
        build_worked_frame();
        // The worked frame is built in the Bottom line, since its tab was clicked before
        // build_worked_frame.
        QCOMPARE(form->BottomDisplayEdit->text(), worked_frame);

        click(form->ClearButton);
        QVERIFY(form->BottomDisplayEdit->text().isEmpty());
        // Clear empties the stored record of the current line as well as its edit, and resets the
        // builder controls to their start state.
        QCOMPARE(form->line_store.bottom().preview_string, QString());
        QCOMPARE(form->line_store.bottom().symbol, QString());
        QVERIFY(!form->DiaCheckbox->isChecked());
        QCOMPARE(form->Datum2Combobox->currentIndex(), 0);
        QVERIFY(form->ToleranceText->text().isEmpty());
        // The focus stays in the line whose tab is shown, not in the hidden Top line.
        QCOMPARE(form->focusWidget(), form->BottomDisplayEdit);
        // Clear leaves the weld controls and the composite symbol alone.
        QCOMPARE(form->BeforeAbove->text(), QStringLiteral("W"));
        QCOMPARE(form->WeldTypeCombo->currentIndex(), 3);
        QCOMPARE(form->Composite->currentIndex(), 2);
    }

    void clear_on_the_top_line_focuses_it() {
        // With the focus on a builder control in one-line mode, Clear moves the focus to the Top
        // line.
        form->ToleranceText->setFocus();
        click(form->ClearButton);
        QCOMPARE(form->focusWidget(), form->TopDisplayEdit);
    }

    void quit_closes_the_window() {
        QVERIFY(form->isVisible());
        // The Quit action and the Close button both hide the window. The form is shown again
        // between the two checks so the second one starts visible.
        form->MenuItem4->trigger();
        QVERIFY(!form->isVisible());
        form->show();
        click(form->CloseButton);
        QVERIFY(!form->isVisible());
    }

    // The picture in composite mode.

    void composite_mode_publishes_a_picture() {
        // Turning composite mode on publishes a picture of the lines in place of text. The
        // clipboard then holds an image and no text, sized like Image1, with a white pixel at its
        // corner.
        form->TopDisplayEdit->setText(QStringLiteral("top"));
        composite_mode(true);
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data->hasImage());
        QVERIFY(!data->hasText());
        const QImage picture = qvariant_cast<QImage>(data->imageData());
        QCOMPARE(picture.size(), form->Image1.size());
        QCOMPARE(picture.pixelColor(0, 0), QColor(Qt::white));

        // The paste font size changes the picture; the list's change publishes.
        const QSize at_default = picture.size();
        form->SymbolTabControl->setCurrentIndex(4);
        // Choosing a font size publishes again. At 36 the picture grows taller, and the
        // clipboard's image follows Image1's new size.
        choose_text(form->FontSizeCombo, QStringLiteral("36"));
        QVERIFY(form->Image1.height() > at_default.height());
        QCOMPARE(
            qvariant_cast<QImage>(QGuiApplication::clipboard()->mimeData()->imageData()).size(),
            form->Image1.size());

        // Back to text mode: the Top line's text again.
        composite_mode(false);
        QCOMPARE(clipboard_text(), QStringLiteral("top"));
    }

    // Publishes take turns between two images: the one the clipboard holds is
    // never drawn over, and neither is allocated anew while the size stays.
    void publishes_alternate_between_two_images() {
        // Three publishes in a row. The middle text has the same characters with the first moved
        // to the end, so its picture differs from the other two.
        form->TopDisplayEdit->setText(worked_frame);
        composite_mode(true);
        const uchar *buffers[3];
        QImage pictures[3];
        for (int i = 0; i < 3; ++i) {
            form->TopDisplayEdit->setText(i == 1 ? worked_frame.sliced(1) + worked_frame.front()
                                                 : worked_frame);
            click(form->ClipboardButton);
            // Records which buffer Image1 drew into on each publish.
            buffers[i] = form->Image1.constBits();
            // A deep copy: holding the picture itself would keep it from reuse.
            pictures[i] =
                qvariant_cast<QImage>(QGuiApplication::clipboard()->mimeData()->imageData()).copy();
            QCOMPARE(pictures[i], form->Image1);
        }
        // The second publish used a different buffer from the first, while the third reused the
        // first, so publishes take turns between two buffers.
        QVERIFY(buffers[1] != buffers[0]);
        QCOMPARE(buffers[2], buffers[0]);
        QCOMPARE(pictures[2], pictures[0]);
        QVERIFY(pictures[1] != pictures[0]);
        composite_mode(false);
    }

    void a_picture_too_large_leaves_the_text() {
        // With font size 36 and a 10000-character line, the picture is not made. The clipboard
        // gets the line as text, and Image1 keeps the size it had before.
        composite_mode(true);
        form->SymbolTabControl->setCurrentIndex(4);
        choose_text(form->FontSizeCombo, QStringLiteral("36"));
        const QSize before = form->Image1.size();
        const QString line(10000, QChar(0x00E4));
        form->TopDisplayEdit->setText(line);
        click(form->ClipboardButton);
        QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasImage());
        QCOMPARE(clipboard_text(), line);
        QCOMPARE(form->Image1.size(), before);
    }

    // The frame builder.

    void frame_from_the_controls() {
        // Built from the controls: the Top line equals worked_frame with its caret at 15, and the
        // same text is on the clipboard.
        build_worked_frame();
        QCOMPARE(form->TopDisplayEdit->text(), worked_frame);
        QCOMPARE(form->TopDisplayEdit->cursorPosition(), 15);
        QCOMPARE(clipboard_text(), worked_frame);
        QCOMPARE(form->ToleranceText->text(), u({0x00F9, 0x00EE, 0x00EE, 0x00F3}));
    }

    // A typed "1" becomes U+00EF in the field. The Top line wraps the field's text between U+00EB
    // and U+00ED, so one typed character yields three in the frame.
    void tolerance_field_converts_as_typed() {
        type(form->ToleranceText, QStringLiteral("1"));
        QCOMPARE(form->ToleranceText->text(), u({0x00EF}));
        QCOMPARE(form->ToleranceText->cursorPosition(), 1);
        QCOMPARE(form->TopDisplayEdit->text(), u({0x00EB, 0x00EF, 0x00ED}));
        QVERIFY(form->ToleranceText->hasFocus());

        // Typed in the middle: the caret stays after the new character.
        QTest::keyClick(form->ToleranceText, Qt::Key_Home);
        // "R" is kept as typed, with the caret staying after it at 1 rather than jumping to the
        // end.
        QTest::keyClicks(form->ToleranceText, QStringLiteral("R"));
        QCOMPARE(form->ToleranceText->text(), u({'R', 0x00EF}));
        QCOMPARE(form->ToleranceText->cursorPosition(), 1);

        // A field holding one space counts as empty and empties the Top line. Two spaces are kept
        // and wrapped as they are.
        form->ToleranceText->setText(QStringLiteral(" "));
        QVERIFY(form->ToleranceText->text().isEmpty());
        QVERIFY(form->TopDisplayEdit->text().isEmpty());
        form->ToleranceText->setText(QStringLiteral("  "));
        QCOMPARE(form->ToleranceText->text(), QStringLiteral("  "));
        QCOMPARE(form->TopDisplayEdit->text(), u({0x00EB, ' ', ' ', 0x00ED}));
    }

    void tolerance_presets() {
        // A preset copies its item text into the field unchanged, and the Top line wraps it.
        // Preset 0 empties both the field and the line.
        choose(form->ToleranceCombobox, 5);
        QCOMPARE(form->ToleranceText->text(), codemap::tolerance_items()[5]);
        QCOMPARE(form->TopDisplayEdit->text(),
                 u({0x00EB}) + codemap::tolerance_items()[5] + u({0x00ED}));
        choose(form->ToleranceCombobox, 0);
        QVERIFY(form->ToleranceText->text().isEmpty());
        QVERIFY(form->TopDisplayEdit->text().isEmpty());
    }

    // Typing over the Top line and then closing the symbol list without changing it rebuilds the
    // line from the controls. This discards "typed" and publishes the rebuilt frame.
    void closing_a_list_again_rebuilds() {
        choose(form->SymbolCombobox, 1);
        type(form->TopDisplayEdit, QStringLiteral("typed"));
        dismiss(form->SymbolCombobox);
        QCOMPARE(form->TopDisplayEdit->text(), u({0x00EB, 0x00FB, 0x00ED}));
        QCOMPARE(clipboard_text(), u({0x00EB, 0x00FB, 0x00ED}));
    }

    void a_list_changed_without_its_pop_up_rebuilds() {
        // Counts popupClosed signals: one from choose, and one more from a Down key that changes
        // the index with no pop-up open.
        QSignalSpy closes(form->SymbolCombobox, &PopupComboBox::popupClosed);
        choose(form->SymbolCombobox, 1);
        QCOMPARE(closes.size(), 1);
        form->SymbolCombobox->setFocus();
        QTest::keyClick(form->SymbolCombobox, Qt::Key_Down);
        QCOMPARE(form->SymbolCombobox->currentIndex(), 2);
        // Index 2 rebuilds the frame with U+00FC, where index 1 gave U+00FB.
        QCOMPARE(form->TopDisplayEdit->text(), u({0x00EB, 0x00FC, 0x00ED}));
        QCOMPARE(closes.size(), 2);
    }

    // A click on the Bottom tab while a list is open on the Top line only closes
    // the list, which rebuilds the Top line; the Bottom line is left alone.
    void a_click_outside_an_open_list_only_closes_it() {
        // Bottom gets its own text first, then Top is built and typed over, so the test can show
        // which line the outside click affects.
        composite_mode(true);
        click_tab(form->EditTabControl, 1);
        type(form->BottomDisplayEdit, QStringLiteral("bottom"));
        click_tab(form->EditTabControl, 0);
        choose(form->SymbolCombobox, 1);
        type(form->TopDisplayEdit, QStringLiteral("typed"));

        QComboBox *list = form->ConditionCombobox;
        list->showPopup();
        QTRY_VERIFY(list->view()->isVisible());
        QTabBar *bar = form->EditTabControl->tabBar();
        // The Bottom tab's center in form coordinates. The next check ensures the click lands
        // outside the pop-up rather than on it.
        const QPoint at = bar->mapTo(form, bar->tabRect(1).center());
        QWidget *pop_up = list->view()->parentWidget();
        QVERIFY(!pop_up->geometry().contains(form->mapToGlobal(at)));
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, at);
        QTRY_VERIFY(!list->view()->isVisible());
        QCoreApplication::processEvents();

        QCOMPARE(form->current_line(), 0);
        QCOMPARE(form->TopDisplayEdit->text(), u({0x00EB, 0x00FB, 0x00ED}));
        QCOMPARE(form->BottomDisplayEdit->text(), QStringLiteral("bottom"));
    }

    void a_pop_up_closed_by_the_window_is_announced() {
        choose(form->SymbolCombobox, 1);
        type(form->TopDisplayEdit, QStringLiteral("typed"));
        QSignalSpy closes(form->SymbolCombobox, &PopupComboBox::popupClosed);
        form->SymbolCombobox->showPopup();
        QTRY_VERIFY(form->SymbolCombobox->view()->isVisible());
        // Closing the pop-up's container directly, not through the list, still emits popupClosed
        // once and rebuilds the Top line.
        form->SymbolCombobox->view()->parentWidget()->close();
        QTRY_COMPARE(closes.size(), 1);
        QCOMPARE(form->TopDisplayEdit->text(), u({0x00EB, 0x00FB, 0x00ED}));
    }

    void frame_goes_to_the_bottom_line() {
        form->TopDisplayEdit->setText(QStringLiteral("top"));
        composite_mode(true);
        click_tab(form->EditTabControl, 1);
        choose(form->SymbolCombobox, 6);
        // Symbol 6 with no tolerance builds just U+00EB, U+00E4, U+00ED, and it goes only into the
        // Bottom line.
        QCOMPARE(form->BottomDisplayEdit->text(), u({0x00EB, 0x00E4, 0x00ED}));
        QCOMPARE(form->TopDisplayEdit->text(), QStringLiteral("top"));
    }

    // The line store and composite mode.

    void switching_lines_restores_each_line() {
        // Top is built first; switching to Bottom stores it and starts Bottom from the builder's
        // start state. Two rounds show that each line comes back unchanged however often the tabs
        // are switched.
        composite_mode(true);
        build_worked_frame();
        click_tab(form->EditTabControl, 1);
        QCOMPARE(form->current_line(), 1);
        // The Bottom line starts from the builder's start state.
        QCOMPARE(form->SymbolCombobox->currentIndex(), 0);
        QVERIFY(form->ToleranceText->text().isEmpty());
        QVERIFY(!form->DiaCheckbox->isChecked());
        choose(form->SymbolCombobox, 6);
        choose(form->ToleranceCombobox, 2);
        const QString bottom = form->BottomDisplayEdit->text();
        // With a tolerance, U+00EC separates the symbol from the tolerance text. Compare
        // frame_goes_to_the_bottom_line, where symbol 6 alone gives three characters.
        QCOMPARE(bottom, u({0x00EB, 0x00E4, 0x00EC}) + codemap::tolerance_items()[2] + u({0x00ED}));

        for (int round = 0; round < 2; ++round) {
            click_tab(form->EditTabControl, 0);
            QCOMPARE(form->TopDisplayEdit->text(), worked_frame);
            QCOMPARE(form->SymbolCombobox->currentIndex(), 1);
            QVERIFY(form->DiaCheckbox->isChecked());
            QCOMPARE(form->ToleranceText->text(), u({0x00F9, 0x00EE, 0x00EE, 0x00F3}));
            QCOMPARE(form->DatumCond2ComboBox->currentText(), u({0x00DE}));
            QCOMPARE(form->BottomDisplayEdit->text(), bottom);
            // The preset list's selection is not part of a line.
            QCOMPARE(form->ToleranceCombobox->currentIndex(), 2);

            click_tab(form->EditTabControl, 1);
            QCOMPARE(form->BottomDisplayEdit->text(), bottom);
            QCOMPARE(form->SymbolCombobox->currentIndex(), 6);
            QVERIFY(!form->DiaCheckbox->isChecked());
            QCOMPARE(form->ToleranceText->text(), codemap::tolerance_items()[2]);
            QCOMPARE(form->Datum1Combobox->currentIndex(), 0);
            QCOMPARE(form->TopDisplayEdit->text(), worked_frame);
        }
    }

    // The frame from symbol 3 is stored by leaving and returning. The line is then emptied by
    // Delete and left again; on return the stored frame and symbol index come back, since an empty
    // line is not stored over them.
    void an_emptied_line_is_not_stored() {
        composite_mode(true);
        click_tab(form->EditTabControl, 1);
        choose(form->SymbolCombobox, 3);
        const QString frame = form->BottomDisplayEdit->text();
        click_tab(form->EditTabControl, 0);
        click_tab(form->EditTabControl, 1);
        form->BottomDisplayEdit->selectAll();
        QTest::keyClick(form->BottomDisplayEdit, Qt::Key_Delete);
        QVERIFY(form->BottomDisplayEdit->text().isEmpty());
        click_tab(form->EditTabControl, 0);
        click_tab(form->EditTabControl, 1);
        QCOMPARE(form->BottomDisplayEdit->text(), frame);
        QCOMPARE(form->SymbolCombobox->currentIndex(), 3);
    }

    void the_composite_symbol_is_shared() {
        composite_mode(true);
        choose(form->SymbolCombobox, 1);
        choose(form->Composite, 4);
        click_tab(form->EditTabControl, 1);
        // Composite choices carry across lines in both directions: 4 chosen on Top shows on
        // Bottom, and 7 chosen on Bottom shows on Top.
        QCOMPARE(form->Composite->currentIndex(), 4);
        choose(form->SymbolCombobox, 2);
        choose(form->Composite, 7);
        click_tab(form->EditTabControl, 0);
        QCOMPARE(form->Composite->currentIndex(), 7);
        // The shared choice is kept in the Top line's stored record only; the Bottom record's
        // Composite stays empty.
        QCOMPARE(form->line_store.top().Composite, codemap::composite_items()[7]);
        QCOMPARE(form->line_store.bottom().Composite, QString());

        // Leaving an empty line stores nothing: the composite symbol stored before returns.
        click(form->ClearButton);
        choose(form->Composite, 9);
        click_tab(form->EditTabControl, 1);
        QCOMPARE(form->Composite->currentIndex(), 7);
    }

    void composite_mode_on_and_off() {
        composite_mode(true);
        QVERIFY(form->CompositeGroup->isVisibleTo(form));
        QVERIFY(form->EditTabControl->isTabVisible(1));
        QCOMPARE(form->EditTabControl->tabText(0), QStringLiteral("Top"));
        QCOMPARE(form->current_line(), 0);

        click_tab(form->EditTabControl, 1);
        choose(form->SymbolCombobox, 5);
        const QString bottom = form->BottomDisplayEdit->text();
        composite_mode(false);
        QCOMPARE(form->current_line(), 0);
        QVERIFY(!form->EditTabControl->isTabVisible(1));
        QVERIFY(!form->CompositeGroup->isVisibleTo(form));
        QCOMPARE(form->EditTabControl->tabText(0), QString());
        QCOMPARE(form->line_store.bottom().preview_string, bottom);
        QCOMPARE(form->SymbolCombobox->currentIndex(), 0);

        // Turning it on again shows the Bottom line as it was.
        composite_mode(true);
        QCOMPARE(form->BottomDisplayEdit->text(), bottom);
    }

    void a_hidden_bottom_tab_cannot_be_reached() {
        QTabBar *bar = form->EditTabControl->tabBar();
        const QPoint at = bar->tabRect(0).center();
        // An angle delta of (0, -120) is one wheel notch downward, sent over tab 0.
        QWheelEvent wheel(at, bar->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(bar, &wheel);
        QCOMPARE(form->current_line(), 0);
        bar->setFocus();
        QTest::keyClick(bar, Qt::Key_Right);
        QCOMPARE(form->current_line(), 0);

        composite_mode(true);
        QCoreApplication::sendEvent(bar, &wheel);
        QCOMPARE(form->current_line(), 1);
    }

    void the_weld_page_forces_the_top_line() {
        composite_mode(true);
        click_tab(form->EditTabControl, 1);
        choose(form->SymbolCombobox, 5);
        click_tab(form->SymbolTabControl, 3);
        QCOMPARE(form->current_line(), 0);
        QVERIFY(!form->EditTabControl->isTabVisible(1));
        click_tab(form->SymbolTabControl, 0);
        QVERIFY(form->EditTabControl->isTabVisible(1));

        composite_mode(false);
        click_tab(form->SymbolTabControl, 3);
        click_tab(form->SymbolTabControl, 0);
        QVERIFY(!form->EditTabControl->isTabVisible(1));
    }

    void other_line_indexes_change_nothing() {
        // The Top line is stored first, so the records compared below are the ones any wrong index
        // would disturb.
        build_worked_frame();
        form->store_tab(0);
        const tab_data_type top = form->line_store.top(), bottom = form->line_store.bottom();
        for (int line : {2, -1}) {
            // Indexes 2 and -1 name no line: storing, restoring and displaying them change neither
            // record nor the Top line, and leave restoring_tab clear.
            form->store_tab(line);
            form->restore_tab(line);
            form->display_tab(line);
            QVERIFY(!form->restoring_tab);
            QCOMPARE(form->line_store.top(), top);
            QCOMPARE(form->line_store.bottom(), bottom);
            QCOMPARE(form->TopDisplayEdit->text(), worked_frame);
        }
    }

    // The keyboard, as a drafter uses it.

    void typing_at_start_goes_into_the_top_line() {
        // Waits for activation so the focus checks see a focused window. At start the focus is
        // already in the Top line, so keys typed to the window go there and publish.
        QVERIFY(QTest::qWaitForWindowActive(form));
        QCOMPARE(QApplication::focusWidget(), form->TopDisplayEdit);
        type_into_window("ab");
        QCOMPARE(form->TopDisplayEdit->text(), QStringLiteral("ab"));
        QCOMPARE(clipboard_text(), QStringLiteral("ab"));
    }

    void to_clipboard_gives_the_line_back_its_focus() {
        QVERIFY(QTest::qWaitForWindowActive(form));
        type(form->TopDisplayEdit, QStringLiteral("abcd"));
        form->TopDisplayEdit->setCursorPosition(2);
        // After the button click the focus returns to the Top line with its caret still at 2.
        // Space therefore types into the line, giving "ab" + "x y" + "cd".
        click(form->ClipboardButton);
        QCOMPARE(QApplication::focusWidget(), form->TopDisplayEdit);
        QCOMPARE(form->TopDisplayEdit->cursorPosition(), 2);
        // Space types into the line instead of pressing the button again.
        type_into_window("x y");
        QCOMPARE(form->TopDisplayEdit->text(), QStringLiteral("abx ycd"));
        QCOMPARE(clipboard_text(), QStringLiteral("abx ycd"));

        // Reached by Tab and pressed with Space, it too leaves the focus in the current line.
        composite_mode(true);
        click_tab(form->EditTabControl, 1);
        type(form->BottomDisplayEdit, QStringLiteral("bottom"));
        form->BottomDisplayEdit->setCursorPosition(3);
        // Focus is given with TabFocusReason, as keyboard navigation would give it. Space then
        // presses the button, and the focus goes back to the Bottom line with its caret still at
        // 3.
        form->ClipboardButton->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form->ClipboardButton, Qt::Key_Space);
        QCOMPARE(QApplication::focusWidget(), form->BottomDisplayEdit);
        QCOMPARE(form->BottomDisplayEdit->cursorPosition(), 3);
    }

    void a_list_pick_gives_the_line_the_focus() {
        QVERIFY(QTest::qWaitForWindowActive(form));
        // Picked with the mouse.
        QComboBox *list = form->SymbolCombobox;
        list->showPopup();
        QTRY_VERIFY(list->view()->isVisible());
        // Row 1's rect supplies the y coordinate of the click; x is the middle of the viewport.
        const QRect item = list->view()->visualRect(list->model()->index(1, 0));
        // A release soon after the pop-up opened is taken as the end of the opening click.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QWidget *viewport = list->view()->viewport();
        // The click goes to the pop-up's own window, with the point mapped from viewport into
        // window coordinates.
        QTest::mouseClick(
            viewport->window()->windowHandle(), Qt::LeftButton, {},
            viewport->mapTo(viewport->window(), QPoint(viewport->width() / 2, item.center().y())));
        QTRY_VERIFY(!list->view()->isVisible());
        QCoreApplication::processEvents();
        QCOMPARE(form->TopDisplayEdit->text(), u({0x00EB, 0x00FB, 0x00ED}));
        QCOMPARE(QApplication::focusWidget(), form->TopDisplayEdit);
        // A pick from a builder list moves the focus to the Top line, with the caret at 3, the end
        // of the three-character frame.
        QCOMPARE(form->TopDisplayEdit->cursorPosition(), 3);

        // A weld list leaves the Top line's caret where it was.
        click_tab(form->SymbolTabControl, 3);
        // The weld field is filled first so the weld type pick has a symbol to build. The caret is
        // then placed at 0 to show that a weld list does not move it.
        type(form->BeforeAbove, QStringLiteral("W"));
        form->TopDisplayEdit->setCursorPosition(0);
        choose(form->WeldTypeCombo, 2);
        QCOMPARE(form->focusWidget(), form->TopDisplayEdit);
        QCOMPARE(form->TopDisplayEdit->cursorPosition(), 0);
    }

    // Leaving a page whose control has the focus hands it to the line as it
    // is, not with all its text selected for the next key to replace.
    void a_page_switch_hands_the_keys_to_the_line() {
        QVERIFY(QTest::qWaitForWindowActive(form));
        type(form->TopDisplayEdit, QStringLiteral("abc"));
        form->TopDisplayEdit->setCursorPosition(1);
        // The focus is placed on a control of the Tolerance page before switching to the Symbols
        // page, which hides that control.
        form->ConditionCombobox->setFocus();
        click_tab(form->SymbolTabControl, 1);
        QCOMPARE(QApplication::focusWidget(), form->TopDisplayEdit);
        QVERIFY(!form->TopDisplayEdit->hasSelectedText());
        QCOMPARE(form->TopDisplayEdit->cursorPosition(), 1);
    }

    // The ten builder controls of the Tolerance page, in order. In one-line mode Tab then reaches
    // the Top line. On the Bottom line, Tab first reaches the Composite list and then the Bottom
    // line.
    void tab_order_data() {
        QTest::addColumn<bool>("composite");
        QTest::addColumn<QStringList>("order");
        const QStringList page{"DiaCheckbox",       "ToleranceText",      "ToleranceCombobox",
                               "ConditionCombobox", "Datum1Combobox",     "DatumCond1ComboBox",
                               "Datum2Combobox",    "DatumCond2ComboBox", "Datum3Combobox",
                               "DatumCond3ComboBox"};
        QTest::newRow("one line") << false << page + QStringList{"TopDisplayEdit"};
        QTest::newRow("composite, Bottom line")
            << true << page + QStringList{"Composite", "BottomDisplayEdit"};
    }
    void tab_order() {
        QFETCH(bool, composite);
        QFETCH(QStringList, order);
        QVERIFY(QTest::qWaitForWindowActive(form));
        if (composite) {
            composite_mode(true);
            click_tab(form->EditTabControl, 1);
        }
        // Starts from the symbol list and presses Tab once per expected name, recording the object
        // name of each control that gets the focus.
        form->SymbolCombobox->setFocus(Qt::TabFocusReason);
        QStringList seen;
        for (int i = 0; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(seen, order);
    }

    // A full line refuses an insertion whole, with a beep, rather than keep part of it.
    void a_full_line_refuses_insertions_data() {
        // 32767 is QLineEdit's default maximum length. Each row states whether an insertion of
        // that many characters is taken or refused.
        QTest::addColumn<int>("length");   // of the line before
        QTest::addColumn<int>("selected"); // characters selected at its end
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<bool>("taken");
        // Two UTF-16 units for one code point. At full - 1 only one unit is free, so the pair is
        // refused whole rather than split.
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
        // Pasting over a selection frees what it replaces: 32767 - 3 + 3 = 32767 fits exactly.
        QTest::newRow("paste over a selection") << full << 3 << "paste"
                                                << "xyz" << true;
    }
    void a_full_line_refuses_insertions() {
        QFETCH(int, length);
        QFETCH(int, selected);
        QFETCH(QString, how);
        QFETCH(QString, inserted);
        QFETCH(bool, taken);
        QLineEdit *top = form->TopDisplayEdit;
        const QString before(length, QChar(0x00E4));
        top->setText(before);
        top->setFocus();
        // The caret is put at 10 so a refused insertion can be shown to leave it there.
        top->setCursorPosition(10);
        if (selected > 0)
            top->setSelection(length - selected, selected);
        QSignalSpy refused(top, &QLineEdit::inputRejected);
        if (how == QStringLiteral("palette")) {
            form->SymbolTabControl->setCurrentIndex(1);
            // For palette rows the inserted text is whatever SpeedButton1 carries, so the length
            // check below counts it.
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
            // A taken insertion leaves length - selected + inserted characters. A refused one
            // emits inputRejected once and leaves the text and the caret at 10 unchanged.
            QCOMPARE(top->text().size(), length - selected + inserted.size());
            QVERIFY(top->text().contains(inserted));
        } else {
            QCOMPARE(refused.size(), 1);
            QCOMPARE(top->text(), before);
            QCOMPARE(top->cursorPosition(), 10);
        }
        QVERIFY(top->text().size() <= 32767);
    }

    // The weld builder.

    void weld_symbol_from_the_controls() {
        // The Bottom line gets text first so the test can show the weld builder writes only the
        // Top line.
        form->BottomDisplayEdit->setText(QStringLiteral("bottom"));
        click_tab(form->SymbolTabControl, 3);
        choose_text(form->WeldFrontCombo, u({0x013F}));
        choose_text(form->WeldTypeCombo, u({0x0123}));
        choose_text(form->WeldEndCombo, u({0x0102}));
        type(form->BeforeBelow, QStringLiteral("1/4"));
        type(form->AfterBelow, QStringLiteral("2-3"));
        // Traced from the controls: front U+013F comes first and end U+0102 comes last. Then "1/4"
        // below and before becomes U+0227 U+0225 U+022A ahead of type U+0123, and "2-3" below and
        // after becomes U+0228 U+0223 U+0229 after it.
        const QString weld =
            u({0x013F, 0x0227, 0x0225, 0x022A, 0x0123, 0x0228, 0x0223, 0x0229, 0x0102});
        QCOMPARE(form->TopDisplayEdit->text(), weld);
        QCOMPARE(clipboard_text(), weld);
        QCOMPARE(form->BottomDisplayEdit->text(), QStringLiteral("bottom"));

        // An arrow key rebuilds, overwriting what was typed into the Top line;
        // the Top line's caret stays where it was.
        type(form->TopDisplayEdit, QStringLiteral("zz"));
        form->TopDisplayEdit->setCursorPosition(3);
        // A Left key in a weld field rebuilds the Top line from the weld controls, overwriting the
        // typed "zz". The line's caret stays at 3.
        QTest::keyClick(form->AfterBelow, Qt::Key_Left);
        QCOMPARE(form->TopDisplayEdit->text(), weld);
        QCOMPARE(form->TopDisplayEdit->cursorPosition(), 3);
        // A negative length selects backward from 8 to 3, leaving the caret at 3. The rebuild
        // keeps both the selection and the caret.
        form->TopDisplayEdit->setSelection(8, -5);
        QTest::keyClick(form->AfterBelow, Qt::Key_Left);
        QCOMPARE(form->TopDisplayEdit->selectionStart(), 3);
        QCOMPARE(form->TopDisplayEdit->selectionLength(), 5);
        QCOMPARE(form->TopDisplayEdit->cursorPosition(), 3);
    }

    void weld_fields_take_capitals() {
        click_tab(form->SymbolTabControl, 3);
        // A typed lower-case letter is turned into a capital in the field, and the symbol maps "A"
        // above and before to U+0391.
        type(form->BeforeAbove, QStringLiteral("a"));
        QCOMPARE(form->BeforeAbove->text(), QStringLiteral("A"));
        QCOMPARE(form->TopDisplayEdit->text(), u({0x0391}));

        // Pasted lower case stays in the field and is left out of the symbol.
        form->AfterAbove->setText(QStringLiteral("b#"));
        QTest::keyClick(form->AfterAbove, Qt::Key_End);
        QCOMPARE(form->AfterAbove->text(), QStringLiteral("b#"));
        QCOMPARE(form->TopDisplayEdit->text(), u({0x0391}));

        // Nothing chosen, every field empty: the Top line empties.
        form->BeforeAbove->clear();
        form->AfterAbove->clear();
        // Shift produces no text, yet its key event still rebuilds, and with every field empty and
        // nothing chosen the Top line empties.
        QTest::keyClick(form->AfterAbove, Qt::Key_Shift);
        QVERIFY(form->TopDisplayEdit->text().isEmpty());
    }
};

// QTEST_MAIN creates the application and runs every private slot in order. The moc include
// supplies the meta-object code for the Q_OBJECT class defined in this file.
QTEST_MAIN(TestMainForm)
#include "test_mainform.moc"
