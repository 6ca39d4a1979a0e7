// The main window: builds the pages and the two lines, wires them to the
// document and to publishing, and owns the menu.
#pragma once

#include "callout_history.h"
#include "dialogs.h"
#include "document.h"
#include "font_status.h"
#include "frame_check.h"
#include "publisher.h"

#include <QMainWindow>
#include <memory>

class AboutBox;
class DocumentUndo;
class HistoryKeeper;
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
    void enterCallout(const QString &text);
    void placeModelFrame(const frame_model::Frame &frame);
    // A callout read whole into its page and the lines, with its findings;
    // `whole` when entered or picked rather than built. False when refused.
    bool placeCallout(const callout::Callout &c, bool whole = true);
    // Enter in the Weld page's quick entry: the welding symbol read, or why not.
    void enterWeldCallout(const QString &text);
    void copyUnicodeText();
    void addWindowItems(bool stayOnTop);
    void setStayOnTop(bool on);
    void focusQuickEntry();
    void addStatusLine();
    void showPublished();
    void addUndo();
    void addHistoryItem(QMenu *menu, QAction *before);
    void recordPublished();
    void historyNotSaved(const QString &error, bool closing);
    void showHistory();
    void useCallout(const QString &text);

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
    HistoryKeeper *history_ = nullptr;
    bool wholeCallout_ = false; // a callout entered, picked or sent To Clipboard is being published
    qint64 shownPictureKey_ = 0; // the picture the status line last reported
    bool centred_ = false;
};
