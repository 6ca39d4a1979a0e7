/*
 * Runs the main window's life cycle and sends the user's actions on lines, buttons, menu, palette
 * pages and weld fields to the handlers that edit the current line and publish it to the
 * clipboard. The constructor builds the controls, the menu and the connections before FormCreate
 * loads settings and stores both lines, and form_ready becomes true only at the end of that. Which
 * line is acted on follows EditTabControl's tab: current_line and line_edit map it to the Top or
 * Bottom edit. An event filter on the lines, the weld fields and the palette pages turns key
 * releases, clicks and page hiding into handler calls. It also tracks key_held_, so that edits
 * made without a key run their handler once.
 */
#include "mainform.h"

#include "aboutbox.h"
#include "app_data.h"
#include "bundled_font.h"
#include "clipboard.h"
#include "widgets.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

// The flags give no maximize button, and the window starts out staying on top.
TMainForm::TMainForm(QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                              Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("TMainForm"));
    setWindowTitle(QStringLiteral("Sorvik Wizard by Ondrel Software"));
    build_controls();
    build_menu();
    connect_events();
    // FormCreate needs the controls built and connected, so that the tab changes it makes reach
    // their handlers; the About box is made only afterwards.
    FormCreate();
    AboutBox = new TAboutBox(this);
    // A drafter can type into the Top line at once.
    TopDisplayEdit->setFocus();
    // The client area is fixed; only the menu bar adds to it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// Any index other than 1, including -1 when no tab is current, counts as the Top line.
int TMainForm::current_line() const {
    return EditTabControl->currentIndex() == 1 ? 1 : 0;
}

// Any value other than 1 gives the Top edit.
QLineEdit *TMainForm::line_edit(int line) const {
    return line == 1 ? BottomDisplayEdit : TopDisplayEdit;
}

void TMainForm::connect_events() {
    connect(SavePictureItem, &QAction::triggered, this, &TMainForm::SavePictureItemClick);
    connect(MenuItem2, &QAction::triggered, this, &TMainForm::MenuItem2Click);
    connect(MenuItem4, &QAction::triggered, this, &TMainForm::MenuItem4Click);
    connect(MenuItem5, &QAction::triggered, this, &TMainForm::MenuItem5Click);
    connect(ClearButton, &QPushButton::clicked, this, &TMainForm::ClearButtonClick);
    connect(ClipboardButton, &QPushButton::clicked, this, &TMainForm::ClipboardButtonClick);
    connect(CloseButton, &QPushButton::clicked, this, &TMainForm::CloseButtonClick);
    // Only the two lines and the four weld fields are filtered and hooked for key-less edits;
    // ToleranceText only joins the beep on rejected input below.
    for (QLineEdit *e :
         {TopDisplayEdit, BottomDisplayEdit, BeforeAbove, BeforeBelow, AfterAbove, AfterBelow}) {
        e->installEventFilter(this);
        connect(e, &QLineEdit::textEdited, this, [this, e] { edited_without_keys(e); });
    }
    for (QLineEdit *e : {TopDisplayEdit, BottomDisplayEdit, ToleranceText, BeforeAbove, BeforeBelow,
                         AfterAbove, AfterBelow})
        connect(e, &QLineEdit::inputRejected, this, &QApplication::beep);
    connect(FontSizeCombo, &QComboBox::currentIndexChanged, this, &TMainForm::FontSizeComboChange);

    // Qt calls slots in the order they were connected, so the palettes exist before
    // SymbolTabControlChange runs for page 1 or 2; after the first build, build_palettes returns
    // at once.
    connect(SymbolTabControl, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1 || page == 2)
            build_palettes();
    });
    connect(EditTabControl, &QTabWidget::currentChanged, this, &TMainForm::EditTabControlChange);
    connect(SymbolTabControl, &QTabWidget::currentChanged, this,
            &TMainForm::SymbolTabControlChange);
    // A palette page has no control that takes keys: the line keeps them.
    connect(SymbolTabControl, &QTabWidget::currentChanged, this, [this] {
        // Only the page widget itself is compared, so focus on a control inside a page stays where
        // it is.
        if (focusWidget() == SymbolTabControl->currentWidget())
            focus_current_line();
    });
    // Each page is filtered so that its Hide event can hand the focus back to the line (see
    // eventFilter).
    for (int i = 0; i < SymbolTabControl->count(); ++i)
        SymbolTabControl->widget(i)->installEventFilter(this);
    connect(ImageOnly, &QCheckBox::toggled, this, &TMainForm::ImageOnlyChange);

    // The nine tolerance-page lists share one popup-closed handler; ToleranceCombobox has its own.
    for (PopupComboBox *c :
         {SymbolCombobox, ConditionCombobox, Datum1Combobox, DatumCond1ComboBox, Datum2Combobox,
          DatumCond2ComboBox, Datum3Combobox, DatumCond3ComboBox, Composite})
        connect(c, &PopupComboBox::popupClosed, this, &TMainForm::SymbolComboboxClosePopup);
    connect(ToleranceCombobox, &PopupComboBox::popupClosed, this,
            &TMainForm::ToleranceComboboxChange);
    connect(ToleranceText, &QLineEdit::textChanged, this, &TMainForm::ToleranceTextChangeTracking);
    connect(DiaCheckbox, &QCheckBox::toggled, this, &TMainForm::DiaCheckboxChange);

    for (PopupComboBox *c : {WeldFrontCombo, WeldTypeCombo, WeldEndCombo}) {
        connect(c, &PopupComboBox::popupClosed, this, &TMainForm::WeldTypeComboClosePopup);
        connect(c, &QComboBox::currentIndexChanged, this, &TMainForm::WeldFrontComboChange);
    }
}

void TMainForm::FormCreate() {
    CompositeGroup->hide();
    // data_folder must be set before load_settings, since the settings file lives in it.
    data_folder = GetMyAppData();
    load_settings();
    Label3->setText(QStringLiteral("Data folder= ") + data_folder);
    set_datum_boxes();
    refresh_font_labels();
    // Both lines are stored before the tabs are reset, so that line_store holds an entry for each.
    store_tab(0);
    store_tab(1);
    EditTabControl->setCurrentIndex(0);
    SymbolTabControl->setCurrentIndex(0);
    form_ready = true;
}

void TMainForm::stay_on_top() {
    // Changing a window flag on a visible widget hides it, so show() brings it back; the check
    // makes repeated activations do nothing.
    if (!(windowFlags() & Qt::WindowStaysOnTopHint)) {
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
        show();
    }
}

void TMainForm::FormActivate() {
    stay_on_top();
}

void TMainForm::FormClose() {
    // Settings are written before the drawing is made, so a failing drawing cannot cost them.
    save_settings();
    // A clipboard manager copies every format when the program ends, while
    // Qt is being torn down: the drawing is made before then.
    make_clipboard_drawing();
}

bool TMainForm::event(QEvent *e) {
    if (e->type() == QEvent::WindowActivate)
        FormActivate();
    return QMainWindow::event(e);
}

void TMainForm::showEvent(QShowEvent *e) {
    QMainWindow::showEvent(e);
    // Centred once, on the first show only; with no screen the window stays put, but centred_ is
    // still set.
    if (!centred_) {
        centred_ = true;
        if (const QScreen *s = screen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(s->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    FormShow();
}

void TMainForm::closeEvent(QCloseEvent *e) {
    FormClose();
    QMainWindow::closeEvent(e);
}

void TMainForm::MenuItem2Click() {
    AboutBox->exec();
}

void TMainForm::MenuItem4Click() {
    close();
}

void TMainForm::MenuItem5Click() {
    install_font();
}

void TMainForm::CloseButtonClick() {
    close();
}

void TMainForm::ClipboardButtonClick() {
    put_in_clipboard();
    focus_current_line();
}

void TMainForm::focus_current_line() {
    line_edit(current_line())->setFocus();
}

void TMainForm::FontSizeComboChange() {
    put_in_clipboard();
}

void TMainForm::ClearButtonClick() {
    clear_all_items();
    // The emptied line is stored again so that line_store matches what is shown, then the empty
    // result is published.
    line_edit(current_line())->clear();
    store_tab(current_line());
    put_in_clipboard();
    // The Top line takes the focus, unless the Bottom line's tab is the one
    // shown: typing must go into a line the drafter can see.
    focus_current_line();
}

void TMainForm::SpeedButton1Click(QToolButton *button) {
    QLineEdit *e = line_edit(current_line());
    const int c = e->cursorPosition();
    QString text = e->text();
    // A line of length max_line_length refuses even a one-character symbol.
    if (text.size() + button->text().size() > max_line_length) {
        // A full line takes nothing, as when typing into it.
        e->setFocus();
        // Emitting inputRejected runs the beep connected in connect_events, as for a key the line
        // refuses.
        emit e->inputRejected();
        return;
    }
    // For example, text "AB" with the cursor at 1 and the button "X" gives "AXB", with the cursor
    // at 2, after the symbol.
    if (c < text.size())
        text.insert(c, button->text());
    else
        text += button->text();
    e->setText(text);
    e->setFocus();
    e->setCursorPosition(c + 1);
    e->deselect();
    put_in_clipboard();
}

void TMainForm::edit_click(QLineEdit *edit) {
    // Clicking into a wholly selected line drops the selection so that the click only places the
    // cursor; an empty line matches too, harmlessly.
    if (edit->selectedText().size() == edit->text().size())
        edit->deselect();
}

void TMainForm::TopDisplayEditClick() {
    edit_click(TopDisplayEdit);
}
void TMainForm::BottomDisplayEditClick() {
    edit_click(BottomDisplayEdit);
}
void TMainForm::TopDisplayEditKeyUp() {
    put_in_clipboard();
}
void TMainForm::BottomDisplayEditKeyUp() {
    put_in_clipboard();
}

// A paste by the middle button, a drop or the context menu edits a field with
// no key released afterwards: handle it as the key release that typing ends with.
void TMainForm::edited_without_keys(QLineEdit *edit) {
    // While a key is down, its release runs the handler, so handling the edit here as well would
    // run it twice.
    if (key_held_)
        return;
    if (edit == TopDisplayEdit)
        TopDisplayEditKeyUp();
    else if (edit == BottomDisplayEdit)
        BottomDisplayEditKeyUp();
    else
        BeforeBelowKeyUp();
}

bool TMainForm::eventFilter(QObject *watched, QEvent *e) {
    const auto type = e->type();
    if (type == QEvent::Hide && watched->isWidgetType() &&
        SymbolTabControl->indexOf(static_cast<QWidget *>(watched)) >= 0) {
        // A page that hides with the focus inside passes it on along the Tab
        // chain, which selects the whole line; the line takes it as it is.
        if (static_cast<QWidget *>(watched)->isAncestorOf(QApplication::focusWidget()))
            focus_current_line();
        return false;
    }
    // FocusOut clears the flag, so a release delivered elsewhere cannot block later key-less
    // edits.
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::FocusOut)
        key_held_ = type == QEvent::KeyPress;
    if (watched == TopDisplayEdit || watched == BottomDisplayEdit) {
        const bool top = watched == TopDisplayEdit;
        if (type == QEvent::KeyRelease)
            top ? TopDisplayEditKeyUp() : BottomDisplayEditKeyUp();
        else if (type == QEvent::MouseButtonRelease)
            // After the edit box has handled the click itself.
            QMetaObject::invokeMethod(
                this, top ? &TMainForm::TopDisplayEditClick : &TMainForm::BottomDisplayEditClick,
                Qt::QueuedConnection);
        // False lets the edit handle its own keys and clicks as usual.
        return false;
    }
    // The other filtered line edits are the weld fields; page widgets cast to null. For a key
    // press, BeforeAboveKeyDown's result decides whether the key is swallowed.
    auto *weld_field = qobject_cast<QLineEdit *>(watched);
    if (weld_field && type == QEvent::KeyPress)
        return BeforeAboveKeyDown(weld_field, static_cast<QKeyEvent *>(e));
    if (weld_field && type == QEvent::KeyRelease)
        BeforeBelowKeyUp();
    return false;
}
