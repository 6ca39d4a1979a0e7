// The main window: builds the pages and the two lines, wires them to the
// document and to publishing, and owns the menu.
#pragma once

#include "callout_history.h"
#include "dialogs.h"
#include "document.h"
#include "font_status.h"
#include "frame_check.h"
#include "publisher.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <memory>
#include <optional>

class AboutBox;
class DocumentUndo;
class HistoryPopup;
class QTimer;
class LineTabs;
class SettingsPage;
class StatusLine;
class ShortcutKeys;
class SymbolPalette;
class TabControl;
class TolerancePage;
class WeldPage;
class CompanionPage;

// The font folders and install action for this program on this platform.
FontPlatform programFontPlatform();

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // `dialogs` asks and tells the user; the window's own when none is given.
    explicit MainWindow(FontPlatform fontPlatform = programFontPlatform(),
                        std::unique_ptr<Dialogs> dialogs = {}, QWidget *parent = nullptr);
    ~MainWindow() override;

    const SymbolDocument &document() const { return document_; }
    const Publisher &publisher() const { return publisher_; }
    // The picture the last publish in composite mode drew.
    const QImage &picture() const { return publisher_.renderer().picture(); }
    // The settings file, in the data folder.
    QString settingsPath() const;
    // The history file, beside the settings file, and the history as it
    // stands (read when first needed).
    QString historyPath() const;
    const CalloutHistory &history();
    // Writes the history now; a failure is reported and the history kept.
    bool saveHistory(bool closing = false);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenu();
    void chainTabOrder(const QList<QWidget *> &chain);
    void wire();
    void publish();
    void pageShown(int page);
    void clear();
    void savePicture();
    void installFont();
    bool saveSettings();
    void checkFrame();
    void checkWeld();
    void checkCompanion();
    void enterCallout(const QString &callout);
    void enterModelFrame(const QString &callout, const QString &builderError);
    // A read frame into the lines as composed, with its findings; false when refused.
    bool placeModelFrame(const frame_model::Frame &frame);
    // Enter in the Weld page's quick entry: the welding symbol read, or why not.
    void enterWeldCallout(const QString &callout);
    void copyUnicodeText();
    void addWindowItems(bool stayOnTop);
    void setStayOnTop(bool on);
    void focusQuickEntry();
    void addStatusLine();
    void showPublished();
    void addUndo();
    void addHistoryItem(QMenu *menu, QAction *before);
    void recordPublished();
    void showHistory();
    void useCallout(const QString &callout);
    void historyChanged();
    void takePendingCallouts();

    SymbolDocument document_;
    Publisher publisher_;
    FontPlatform fontPlatform_;
    std::unique_ptr<Dialogs> dialogs_;
    QString dataFolder_;
    check::Standard standard_ = check::Standard::AsmeY14_5_2018;

    TabControl *pages_;
    TolerancePage *tolerance_;
    SymbolPalette *palettes_[2];
    WeldPage *weld_;
    // The Extras page, built when first needed: most sessions never show it.
    CompanionPage *companion_ = nullptr;
    QWidget *companionHost_ = nullptr;
    CompanionPage *builtCompanionPage();
    SettingsPage *settings_;
    LineTabs *lines_;
    AboutBox *about_;
    ShortcutKeys *shortcutKeys_;
    QAction *stayOnTop_ = nullptr;
    StatusLine *status_ = nullptr;
    DocumentUndo *undo_ = nullptr;
    CalloutHistory history_;
    // The file as this window last read or wrote it: what others added since
    // is kept when the window writes.
    CalloutHistory historyBase_;
    bool historyLoaded_ = false;
    bool historyDirty_ = false;
    QString historyUnreadable_; // why the file was not read; it is then not written over
    QTimer *historySave_ = nullptr;
    HistoryPopup *historyPopup_ = nullptr;
    QElapsedTimer lastRecorded_;
    bool lastFromBuilder_ = false; // the last publish was a builder's choice
    // Publishes not yet in the history: the document as published, and
    // whether it replaces the entry before it. Taken in when the history is
    // next needed, so a publish only keeps a copy.
    struct PendingCallout {
        SymbolDocument::State state;
        bool replace;
    };
    std::vector<PendingCallout> pendingCallouts_;
    bool wholeCallout_ = false;  // a callout entered or picked is being published
    qint64 shownPictureKey_ = 0; // the picture the status line last reported
    // The frame last entered that the builder cannot show, and the Top line
    // it made: Copy as Unicode Text writes it while the line is unchanged.
    std::optional<frame_model::Frame> enteredFrame_;
    QString enteredTop_;
    bool centred_ = false;
};
