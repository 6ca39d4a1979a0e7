// The history's life in the window: read from its file when first needed,
// each publish kept, written a little after the last change and on closing,
// shown in History and Favourites. A publish only keeps a copy of the
// document; the callout is taken in when the history is next needed.
#pragma once

#include "callout_history.h"
#include "document.h"
#include "finding.h"

#include <QElapsedTimer>
#include <QObject>
#include <vector>

class HistoryPopup;
class QTimer;
class QWidget;

class HistoryKeeper : public QObject {
    Q_OBJECT
public:
    // How a publish came: choices in a builder, which settle into one
    // callout, or a callout taken whole (an entry, a pick, To Clipboard, an
    // undo step), always its own entry.
    enum class Origin { builder, whole };

    // The history file at `path`; the pop-up's parent is `window`.
    HistoryKeeper(QString path, QWidget *window);

    const QString &path() const { return path_; }
    // The history as it stands, the file read the first time.
    const CalloutHistory &history();
    // Why the file was not read; it is then not written over.
    const QString &unreadable() const { return unreadable_; }

    // A publish of `state`. Choices made within the settle time of the last
    // build one callout and leave one entry, the last.
    void record(const SymbolDocument::State &state, Origin origin);
    // A publish that is no callout (an empty Top line) ends a build.
    void endBuild() { lastFromBuilder_ = false; }
    // Writes the history now if it changed; false with `error` set when it
    // could not be written.
    bool save(QString *error);
    // Shows History and Favourites.
    void showPopup();
    // The standard History's tool tips explain entries under.
    void showStandard(check::Standard standard);

signals:
    void calloutChosen(const QString &callout);
    // A write started by the timer failed.
    void saveFailed(const QString &error);

private:
    void takePending();
    void changed();

    QString path_;
    QWidget *window_;
    CalloutHistory history_;
    // The file as this window last read or wrote it: what others added since
    // is kept when the window writes.
    CalloutHistory historyBase_;
    bool loaded_ = false;
    bool dirty_ = false;
    QString unreadable_;
    QTimer *saveTimer_;
    HistoryPopup *popup_ = nullptr;
    check::Standard standard_ = check::Standard::AsmeY14_5_2018;
    QElapsedTimer lastRecorded_;
    bool lastFromBuilder_ = false;
    struct Pending {
        SymbolDocument::State state;
        bool replace; // gives way to the entry before it
    };
    std::vector<Pending> pending_;
};
