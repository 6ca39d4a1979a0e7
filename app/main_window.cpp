#include "main_window.h"

#include "about_box.h"
#include "callout.h"
#include "clipboard.h"
#include "companion_check.h"
#include "companion_page.h"
#include "companion_text.h"
#include "data_folder.h"
#include "design.h"
#include "document_undo.h"
#include "explain.h"
#include "font_platform.h"
#include "frame.h"
#include "history_file.h"
#include "history_keeper.h"
#include "line_tabs.h"
#include "save_picture.h"
#include "settings_file.h"
#include "settings_page.h"
#include "status_line.h"
#include "symbol_palette.h"
#include "tolerance_page.h"
#include "weld.h"
#include "weld_check.h"
#include "weld_page.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDebug>
#include <QDir>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>

using namespace design;

namespace {

enum Page { tolerancePage, symbolsPage, symbols2Page, weldPage, settingsPage, companionPage };
bool writesTopOnly(int page) {
    return page == weldPage || page == companionPage;
}

QPushButton *button(QWidget *parent, const char *name, const char *caption, int x, int w) {
    auto *b = place(new QPushButton(QString::fromLatin1(caption), parent), name, x, 245, w, 25);
    b->setFont(pixelFont(14));
    b->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid palette(mid); border-radius: "
                                    "3px; background: palette(button); }"
                                    "QPushButton:pressed { background: palette(midlight); }"));
    return b;
}

} // namespace

// Swallows key releases until the next key press. The keys of a shortcut
// whose press went to the menu are still held: their release in a line or a
// weld text field would publish over what the shortcut put on the clipboard.
class ShortcutKeys : public QObject {
public:
    using QObject::QObject;
    void swallowReleases() {
        if (!active_)
            QCoreApplication::instance()->installEventFilter(this);
        active_ = true;
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::KeyPress) {
            QCoreApplication::instance()->removeEventFilter(this);
            active_ = false;
        }
        return event->type() == QEvent::KeyRelease;
    }

private:
    bool active_ = false;
};

FontPlatform programFontPlatform() {
    return font_platform(QCoreApplication::applicationDirPath());
}

MainWindow::MainWindow(FontPlatform fontPlatform, std::unique_ptr<Dialogs> dialogs, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                              Qt::WindowStaysOnTopHint),
      fontPlatform_(std::move(fontPlatform)),
      dialogs_(dialogs ? std::move(dialogs) : std::make_unique<Dialogs>()) {
    setObjectName(QStringLiteral("TMainForm"));
    setWindowTitle(QStringLiteral("Sorvik Wizard by Ondrel Software"));

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("Layout1"));
    client->setFixedSize(400, 281);
    setCentralWidget(client);

    pages_ = place(new TabControl(25, client), "SymbolTabControl", 6, 7, 388, 157);
    tolerance_ = new TolerancePage;
    palettes_[0] = new SymbolPalette(0);
    palettes_[1] = new SymbolPalette(1);
    weld_ = new WeldPage;
    settings_ = new SettingsPage;
    pages_->addPage(tolerance_, QStringLiteral("Tolerance"), 71);
    pages_->addPage(palettes_[0], QStringLiteral("Symbols"), 65);
    pages_->addPage(palettes_[1], QStringLiteral("Symbols2"), 71);
    pages_->addPage(weld_, QStringLiteral("Weld"), 47);
    pages_->addPage(settings_, QStringLiteral("Settings"), 63);
    companionHost_ = new QWidget;
    pages_->addPage(companionHost_, tr("Extras"), 66);
    pages_->setTabToolTip(companionPage,
                          tr("Datum feature symbols, datum targets, basic dimensions, "
                             "surface texture"));
    // The palettes are built when one of their pages is first shown.
    pages_->fitPages(SymbolPalette::buttonExtent());

    lines_ = place(new LineTabs(client), "EditTabControl", 6, 168, 388, 69);
    QPushButton *clearButton = button(client, "ClearButton", "Clear", 20, 80);
    QPushButton *clipboardButton = button(client, "ClipboardButton", "To Clipboard", 142, 115);
    QPushButton *closeButton = button(client, "CloseButton", "Close", 300, 80);
    // "To Clipboard" is reached by Tab; a click leaves the focus in the line.
    clipboardButton->setFocusPolicy(Qt::TabFocus);

    // Tab follows each page in reading order and ends in the current line,
    // then the buttons below it. Controls of hidden pages and the hidden line
    // are skipped.
    chainTabOrder(QList<QWidget *>{pages_->tabBar()} + tolerance_->tabChain() + weld_->tabChain() +
                  settings_->tabChain() +
                  QList<QWidget *>{lines_->edit(Line::Top), lines_->edit(Line::Bottom), clearButton,
                                   clipboardButton, closeButton, lines_->tabBar()});
    buildMenu();

    dataFolder_ = data_folder();
    const Settings settings = load_settings(settingsPath());
    settings_->showPasteSize(settings.paste_size);
    settings_->showCompositeMode(settings.composite_mode);
    standard_ = settings.standard;
    settings_->showStandard(standard_);
    weld_->showStandard(standard_);
    settings_->showDataFolder(dataFolder_);
    settings_->refreshFontLabels(fontPlatform_.folders);
    lines_->showComposite(false, true);
    addWindowItems(settings.stay_on_top);

    wire();
    addStatusLine();
    connect(clearButton, &QPushButton::clicked, this, &MainWindow::clear);
    connect(clipboardButton, &QPushButton::clicked, this, [this] {
        wholeCallout_ = true;
        document_.publish();
        wholeCallout_ = false;
        lines_->focusCurrentLine();
    });
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    // Settings that turn composite mode on: the publish this asks for puts
    // nothing while both lines are empty, so the clipboard stays the user's.
    document_.setPasteSize(settings.paste_size);
    if (settings.composite_mode)
        document_.setCompositeMode(true);
    checkFrame();
    checkWeld();

    about_ = new AboutBox(this);
    shortcutKeys_ = new ShortcutKeys(this);
    addUndo();
    // A drafter can type into the Top line at once.
    lines_->edit(Line::Top)->setFocus();
    // The client area is fixed; only the menu bar adds to it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

MainWindow::~MainWindow() = default;

void MainWindow::chainTabOrder(const QList<QWidget *> &chain) {
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void MainWindow::buildMenu() {
    QMenu *menu = menuBar()->addMenu(QStringLiteral("&Sorvik Wizard"));
    menu->setObjectName(QStringLiteral("MenuItem1"));
    const auto item = [menu](const char *name, const QString &caption) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    QAction *save = item("SavePictureItem", QStringLiteral("Save Picture…"));
    save->setShortcut(QKeySequence::Save);
    connect(save, &QAction::triggered, this, &MainWindow::savePicture);
    QAction *unicode = item("CopyUnicodeItem", QStringLiteral("Copy as Unicode Text"));
    unicode->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    connect(unicode, &QAction::triggered, this, &MainWindow::copyUnicodeText);
    connect(item("MenuItem2", QStringLiteral("About")), &QAction::triggered, this,
            [this] { about_->exec(); });
    QAction *quit = item("MenuItem4", QStringLiteral("Quit"));
    quit->setShortcut(QKeySequence::Quit);
    quit->setMenuRole(QAction::QuitRole);
    connect(quit, &QAction::triggered, this, &QWidget::close);
    connect(item("MenuItem5", QStringLiteral("Install Font")), &QAction::triggered, this,
            &MainWindow::installFont);
}

// The menu items that serve the window itself rather than the callout.
void MainWindow::addWindowItems(bool stayOnTop) {
    QMenu *menu = menuBar()->findChild<QMenu *>(QStringLiteral("MenuItem1"));
    // Before Quit: the older items keep their places from the top, and
    // Install Font stays the last.
    QAction *quit = menu->findChild<QAction *>(QStringLiteral("MenuItem4"));
    auto *quickEntry = new QAction(tr("Go to Quick Entry"), menu);
    quickEntry->setObjectName(QStringLiteral("QuickEntryItem"));
    // Not a key the lines or the quick entry take for themselves.
    quickEntry->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(quickEntry, &QAction::triggered, this, &MainWindow::focusQuickEntry);
    stayOnTop_ = new QAction(tr("Stay on Top"), menu);
    stayOnTop_->setObjectName(QStringLiteral("StayOnTopItem"));
    stayOnTop_->setCheckable(true);
    stayOnTop_->setChecked(stayOnTop);
    setStayOnTop(stayOnTop);
    connect(stayOnTop_, &QAction::toggled, this, &MainWindow::setStayOnTop);
    menu->insertActions(quit, {quickEntry, stayOnTop_});
}

void MainWindow::setStayOnTop(bool on) {
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on)
        return;
    // A new flag hides a shown window; it comes back where it was.
    const bool shown = isVisible();
    const QPoint place = pos();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (shown) {
        move(place);
        show();
    }
}

namespace {

// What the callout of `state` means, in sentences; empty for a line typed by hand.
QString meaning_of(const SymbolDocument::State &state, check::Standard standard) {
    const QString callout = published_callout(state);
    const auto e = callout.isEmpty() ? std::nullopt : explain::explain_callout(callout, standard);
    return e ? e->text() : QString();
}

} // namespace

void MainWindow::addStatusLine() {
    status_ = new StatusLine;
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(status_, 1);
    connect(&publisher_, &Publisher::published, this, &MainWindow::showPublished);
}

void MainWindow::showPublished() {
    const QImage &picture = publisher_.renderer().picture();
    // A picture too large to draw leaves the last one, and the text on the clipboard.
    const bool newPicture =
        document_.compositeMode() && !picture.isNull() && picture.cacheKey() != shownPictureKey_;
    shownPictureKey_ = picture.cacheKey();
    // A screen reader speaks the Top line's meaning, not its glyphs' names.
    const QString meaning = meaning_of(document_.state(), standard_);
    lines_->edit(Line::Top)->setAccessibleDescription(meaning);
    // The start-up publish is no user's doing: the line stays empty.
    if (!isVisible())
        return;
    const QString summary = StatusLine::publishSummary(document_, newPicture ? &picture : nullptr);
    status_->showMessage(meaning.isEmpty() ? summary : tr("%1 — %2").arg(summary, meaning));
}

// Undo starts from the state the settings gave: they are no step.
void MainWindow::addUndo() {
    undo_ = new DocumentUndo(&document_, this);
    QMenu *edit = new QMenu(tr("&Edit"), menuBar());
    edit->setObjectName(QStringLiteral("EditMenu"));
    edit->addActions({undo_->undoAction(), undo_->redoAction()});
    edit->addSeparator();
    addHistoryItem(edit, nullptr);
    menuBar()->addMenu(edit);
    for (QWidget *field : QList<QWidget *>{lines_->edit(Line::Top), lines_->edit(Line::Bottom)} +
                              tolerance_->typingFields() + weld_->typingFields())
        undo_->watchTyping(field);
    undo_->takeUndoKeys(tolerance_->quickEntry());
    undo_->takeUndoKeys(weld_->quickEntry());
    connect(&document_, &SymbolDocument::weldChanged, this, [this] {
        weld_->showSelection(document_.weld());
        checkWeld();
    });
    connect(&document_, &SymbolDocument::companionChanged, this, [this] {
        if (!companion_)
            return; // shown as the document holds it when built
        companion_->showCompanion(document_.companion());
        checkCompanion();
    });
    connect(undo_, &DocumentUndo::refused, this, [this](const QString &why) {
        QApplication::beep();
        status_->showMessage(why);
        shortcutKeys_->swallowReleases();
    });
    // The keys' release in a line would publish a second time.
    connect(undo_, &DocumentUndo::stepped, shortcutKeys_, &ShortcutKeys::swallowReleases);
}

void MainWindow::focusQuickEntry() {
    if (pages_->currentIndex() == weldPage) {
        weld_->focusQuickEntry();
        return;
    }
    pages_->setCurrentIndex(tolerancePage);
    tolerance_->focusQuickEntry();
}

void MainWindow::enterWeldCallout(const QString &text) {
    const callout::Callout read = callout::read(text, callout::Expect::weld);
    if (!read) {
        weld_->showEntryError(read.error);
        return;
    }
    placeCallout(read);
    weld_->focusQuickEntry();
}

// Pages and lines hand the document plain values; the document tells the
// pages and lines what to show and the publisher when to publish.
void MainWindow::wire() {
    SymbolDocument *doc = &document_;
    connect(tolerance_, &TolerancePage::selectionChanged, doc, &SymbolDocument::setFrame);
    connect(tolerance_, &TolerancePage::compositeSymbolChosen, doc,
            &SymbolDocument::setCompositeSymbol);
    connect(tolerance_, &TolerancePage::calloutEntered, this, &MainWindow::enterCallout);
    connect(tolerance_, &TolerancePage::entriesFrameBuilt, this, &MainWindow::placeModelFrame);
    connect(weld_, &WeldPage::selectionChanged, doc, &SymbolDocument::setWeld);
    connect(weld_, &WeldPage::selectionChanged, this, &MainWindow::checkWeld);
    connect(weld_, &WeldPage::listClosed, lines_, &LineTabs::focusCurrentLine);
    connect(weld_, &WeldPage::calloutEntered, this, &MainWindow::enterWeldCallout);
    for (SymbolPalette *palette : palettes_)
        connect(palette, &SymbolPalette::symbolChosen, this, [this](char16_t code) {
            if (lines_->insertSymbol(code))
                document_.publish();
        });
    connect(settings_, &SettingsPage::pasteSizeChosen, doc, &SymbolDocument::setPasteSize);
    connect(settings_, &SettingsPage::compositeModeToggled, doc, &SymbolDocument::setCompositeMode);
    connect(settings_, &SettingsPage::standardChosen, this, [this](check::Standard standard) {
        standard_ = standard;
        weld_->showStandard(standard);
        lines_->edit(Line::Top)->setAccessibleDescription(meaning_of(document_.state(), standard));
        history_->showStandard(standard);
        checkFrame();
        checkWeld();
        checkCompanion();
    });
    connect(lines_, &LineTabs::textEdited, doc, &SymbolDocument::setText);
    connect(lines_, &LineTabs::publishAsked, doc, &SymbolDocument::publish);
    connect(lines_, &LineTabs::lineChosen, doc, &SymbolDocument::switchLine);

    connect(doc, &SymbolDocument::lineChanged, this, [this](Line line, LineChange why) {
        lines_->showText(line, document_.text(line), why);
    });
    connect(doc, &SymbolDocument::frameChanged, this,
            [this] { tolerance_->showSelection(document_.frame(), document_.compositeSymbol()); });
    connect(doc, &SymbolDocument::currentLineChanged, lines_, &LineTabs::showCurrentLine);
    connect(doc, &SymbolDocument::compositeModeChanged, this, [this](bool on) {
        tolerance_->setCompositeShown(on);
        lines_->showComposite(on, !writesTopOnly(pages_->currentIndex()));
        // A composite callout entered as text turns it on, too.
        settings_->showCompositeMode(on);
    });
    // The check follows every change of either line's frame; it changes no line.
    connect(doc, &SymbolDocument::lineChanged, this, [this](Line, LineChange why) {
        if (why != LineChange::weld && why != LineChange::cleaned)
            checkFrame();
    });
    connect(doc, &SymbolDocument::frameChanged, this, &MainWindow::checkFrame);
    connect(doc, &SymbolDocument::compositeModeChanged, this, &MainWindow::checkFrame);
    connect(doc, &SymbolDocument::publishRequested, this, &MainWindow::publish);

    connect(pages_, &QTabWidget::currentChanged, this, &MainWindow::pageShown);
    for (int i = 0; i < pages_->count(); ++i)
        pages_->widget(i)->installEventFilter(this);
}

void MainWindow::publish() {
    publisher_.publish(document_, lines_->edit(Line::Top)->font(), float(devicePixelRatioF()));
    recordPublished();
}

void MainWindow::pageShown(int page) {
    if (page == companionPage)
        builtCompanionPage();
    if (page == symbolsPage || page == symbols2Page)
        for (SymbolPalette *palette : palettes_)
            palette->buildButtons();
    // The Weld and Companions pages write the Top line only.
    if (writesTopOnly(page))
        document_.switchLine(Line::Top);
    lines_->showComposite(document_.compositeMode(), !writesTopOnly(page));
    // A palette page has no control that takes keys: the line keeps them.
    if (focusWidget() == pages_->currentWidget())
        lines_->focusCurrentLine();
}

void MainWindow::clear() {
    tolerance_->clearPreset();
    document_.clear();
    // The Top line takes the focus, unless the Bottom line's tab is the one
    // shown: typing must go into a line the drafter can see.
    lines_->focusCurrentLine();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event) {
    // A page that hides with the focus inside passes it on along the Tab
    // chain, which selects the whole line; the line takes it as it is.
    if (event->type() == QEvent::Hide &&
        static_cast<QWidget *>(watched)->isAncestorOf(QApplication::focusWidget()))
        lines_->focusCurrentLine();
    return false;
}

void MainWindow::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    if (centred_)
        return;
    centred_ = true;
    if (const QScreen *s = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
}

void MainWindow::closeEvent(QCloseEvent *event) {
    saveSettings();
    saveHistory(true);
    // A clipboard manager copies every format when the program ends, while
    // Qt is being torn down: the drawing is made before then.
    make_clipboard_drawing();
    QMainWindow::closeEvent(event);
}

QString MainWindow::settingsPath() const {
    return dataFolder_ + settings_file_name;
}

// A file that cannot be written never keeps the program from closing.
bool MainWindow::saveSettings() {
    QString error;
    if (save_settings(settingsPath(),
                      {document_.pasteSize(),
                       document_.compositeMode(),
                       standard_,
                       stayOnTop_->isChecked(),
                       0,
                       {}},
                      &error))
        return true;
    qWarning().noquote()
        << QStringLiteral("Sorvik Wizard: settings not saved to %1: %2").arg(settingsPath(), error);
    return false;
}

void MainWindow::checkFrame() {
    tolerance_->showFindings(check::check_frame(document_.callout(), standard_));
}

CompanionPage *MainWindow::builtCompanionPage() {
    if (companion_)
        return companion_;
    companion_ = new CompanionPage(companionHost_);
    auto *fill = new QVBoxLayout(companionHost_);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(companion_);
    // Its own first values until the document holds a symbol of it.
    if (document_.companion() != Companion{})
        companion_->showCompanion(document_.companion());
    connect(companion_, &CompanionPage::companionChanged, &document_,
            &SymbolDocument::setCompanion);
    connect(companion_, &CompanionPage::companionChanged, this, &MainWindow::checkCompanion);
    for (QWidget *field : companion_->typingFields())
        undo_->watchTyping(field);
    undo_->takeUndoKeys(companion_->quickEntry());
    // Its place in the Tab chain: after the Settings page, before the lines.
    chainTabOrder(QList<QWidget *>{settings_->tabChain().back()} + companion_->tabChain() +
                  QList<QWidget *>{lines_->edit(Line::Top)});
    checkCompanion();
    return companion_;
}

void MainWindow::checkCompanion() {
    if (!companion_)
        return;
    companion_->showFindings(check::check_companion(document_.companion(), standard_));
}

void MainWindow::checkWeld() {
    weld_->showFindings(check::check_weld(document_.weld(), standard_));
}

// A callout read whole sets the builder as choosing it would; one that
// cannot be read changes nothing.
void MainWindow::enterCallout(const QString &text) {
    const callout::Callout read = callout::read(text);
    if (!read) {
        tolerance_->showEntryError(read.error);
        return;
    }
    if (!placeCallout(read))
        return;
    // Not the line: the Enter key's release there would publish again.
    if (read.kind == callout::Kind::weld)
        weld_->tabChain().front()->setFocus();
    else if (read.kind == callout::Kind::companion)
        companion_->tabChain().front()->setFocus();
    else
        tolerance_->entryTaken();
}

// A frame the tolerance page's entries built that its selections cannot hold.
void MainWindow::placeModelFrame(const frame_model::Frame &frame) {
    callout::Callout built = callout::of(frame);
    built.lines = callout::compose(built);
    placeCallout(built, false);
}

bool MainWindow::placeCallout(const callout::Callout &c, bool whole) {
    if (c.kind == callout::Kind::model_frame && c.lines.lines.size() > 2) {
        tolerance_->showEntryError(tr("The window shows two segments, on the Top and Bottom "
                                      "lines; this frame has %1.")
                                       .arg(c.lines.lines.size()));
        return false;
    }
    if (!c)
        return false;
    wholeCallout_ = whole;
    switch (c.kind) {
    case callout::Kind::none:
    case callout::Kind::weld:
        weld_->showSelection(*c.weld);
        pages_->setCurrentIndex(weldPage);
        break;
    case callout::Kind::companion:
        builtCompanionPage()->showCompanion(*c.companion);
        pages_->setCurrentIndex(companionPage);
        break;
    case callout::Kind::frame:
    case callout::Kind::model_frame:
        if (pages_->currentIndex() != tolerancePage)
            pages_->setCurrentIndex(tolerancePage);
        break;
    }
    document_.enter(c);
    wholeCallout_ = false;
    if (c.kind == callout::Kind::weld)
        checkWeld();
    else if (c.kind == callout::Kind::companion)
        checkCompanion();
    else if (c.kind == callout::Kind::model_frame)
        tolerance_->showFindings(callout::findings(c, standard_));
    return true;
}

void MainWindow::copyUnicodeText() {
    QString text;
    if (pages_->currentIndex() == weldPage) {
        const WeldSelection &weld = document_.weld();
        if (weld.front || weld.type || weld.end || !compose_weld(weld).isEmpty())
            text = callout::text(callout::of(weld));
    } else if (pages_->currentIndex() == companionPage) {
        if (!compose_companion(document_.companion()).isEmpty())
            text = callout::text(callout::of(document_.companion()));
    } else if (const callout::Callout shown = document_.published();
               shown.kind != callout::Kind::none && shown.kind != callout::Kind::frame) {
        // What the Top line holds, though another page made it.
        text = callout::text(shown);
    } else {
        text = callout::text(callout::of(document_.callout()));
    }
    if (text.isEmpty()) {
        QApplication::beep();
        status_->showMessage(
            pages_->currentIndex() == weldPage ? tr("Nothing to copy: no weld symbol is chosen")
            : pages_->currentIndex() == companionPage ? tr("Nothing to copy: no symbol is built")
                                                      : tr("Nothing to copy: no frame is built"));
        // The keys' release in a line would publish over the message.
        shortcutKeys_->swallowReleases();
        return;
    }
    QGuiApplication::clipboard()->setText(text);
    status_->showMessage(
        tr("Copied as Unicode text: %1").arg(QString(text).replace(u'\n', QStringLiteral("; "))));
    shortcutKeys_->swallowReleases();
}

void MainWindow::savePicture() {
    const QString path = dialogs_->pictureFile(this);
    if (path.isEmpty())
        return;
    const RenderInput in = picture_input(document_, lines_->edit(Line::Top)->font(),
                                         float(devicePixelRatioF()), document_.compositeMode());
    // A DXF drawing's letter height: the settings file's, else the standard's.
    DxfOptions dxf;
    const Settings kept = load_settings(settingsPath());
    dxf.unit = kept.letter_height > 0
                   ? (kept.letter_unit == u"mm" ? DrawingUnit::mm : DrawingUnit::inch)
               : standard_ == check::Standard::Iso1101 ? DrawingUnit::mm
                                                       : DrawingUnit::inch;
    dxf.letter_height =
        kept.letter_height > 0 ? kept.letter_height : default_letter_height(dxf.unit);
    if (document_.compositeMode())
        dxf.layer = QStringLiteral("COMPOSITE-FRAME");
    const QString reason = save_picture_file(path, in, publisher_.renderer(), dxf);
    if (!reason.isEmpty())
        dialogs_->message(this, message_box_text({QStringLiteral("The picture was not saved."),
                                                  QDir::toNativeSeparators(path) +
                                                      QStringLiteral("\n") + reason}));
}

void MainWindow::installFont() {
    dialogs_->message(this, message_box_text(install_font(fontPlatform_)));
    settings_->refreshFontLabels(fontPlatform_.folders);
}

void MainWindow::addHistoryItem(QMenu *menu, QAction *before) {
    auto *item = new QAction(tr("&History and Favourites…"), menu);
    item->setObjectName(QStringLiteral("HistoryItem"));
    item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    connect(item, &QAction::triggered, this, &MainWindow::showHistory);
    menu->insertAction(before, item);
    history_ = new HistoryKeeper(dataFolder_ + history_file_name, this);
    history_->showStandard(standard_);
    connect(history_, &HistoryKeeper::calloutChosen, this, &MainWindow::useCallout);
    connect(history_, &HistoryKeeper::saveFailed, this,
            [this](const QString &error) { historyNotSaved(error, false); });
}

QString MainWindow::historyPath() const {
    return history_->path();
}

const CalloutHistory &MainWindow::history() {
    return history_->history();
}

// Every callout a builder, the quick entry or the history puts on the
// clipboard; choices made in quick succession build one callout and leave
// one entry, the last.
void MainWindow::recordPublished() {
    if (!history_)
        return; // the publishes of start-up, before the menus are built
    // An empty Top line is no callout and ends a build; the start-up publish
    // so leaves the history file unread.
    if (document_.text(Line::Top).isEmpty()) {
        history_->endBuild();
        return;
    }
    const bool whole = wholeCallout_ || (undo_ && undo_->stepping());
    history_->record(document_.state(),
                     whole ? HistoryKeeper::Origin::whole : HistoryKeeper::Origin::builder);
}

bool MainWindow::saveHistory(bool closing) {
    QString error;
    if (history_->save(&error))
        return true;
    historyNotSaved(error, closing);
    return false;
}

void MainWindow::historyNotSaved(const QString &error, bool closing) {
    const QString message =
        tr("History not saved to %1: %2").arg(QDir::toNativeSeparators(historyPath()), error);
    qWarning().noquote() << QStringLiteral("Sorvik Wizard: ") + message;
    if (closing)
        dialogs_->message(this, message_box_text({tr("The history was not saved."), message}));
    else
        status_->showMessage(message);
}

void MainWindow::showHistory() {
    history_->showPopup();
    shortcutKeys_->swallowReleases();
}

// A callout from the history, put back as the quick entry would.
void MainWindow::useCallout(const QString &text) {
    if (is_lines_callout(text)) {
        // Kept as its lines: the words could not hold it.
        const PublishedLines kept = lines_callout(text);
        if (pages_->currentIndex() != tolerancePage)
            pages_->setCurrentIndex(tolerancePage);
        wholeCallout_ = true;
        document_.enterLines(kept.lines, kept.composite_symbol);
        wholeCallout_ = false;
    } else {
        placeCallout(callout::read(text));
    }
    activateWindow();
    lines_->focusCurrentLine();
}
