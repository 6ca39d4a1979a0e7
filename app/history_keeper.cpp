/*
 * Keeps the window's callout history in step with its history file. A publish only queues a copy
 * of the document in pending_, and the next call to history() turns the queue into callouts. The
 * file is read once, on first need, and historyBase_ keeps the history as read, for save_history.
 * A single-shot timer writes the history, started by the first record since it last ran. Edits in
 * the pop-up come back through lambdas that change history_ and then call changed(), which saves
 * and redraws.
 */
#include "history_keeper.h"

#include "history_file.h"
#include "history_popup.h"

#include <QDebug>
#include <QTimer>

HistoryKeeper::HistoryKeeper(QString path, QWidget *window)
    : QObject(window), path_(std::move(path)), window_(window), saveTimer_(new QTimer(this)) {
    saveTimer_->setSingleShot(true);
    // The timer is single-shot, and record() starts it only when it is idle, so a burst of
    // publishes leads to one write, save_delay_ms after the first of them.
    saveTimer_->setInterval(CalloutHistory::save_delay_ms);
    connect(saveTimer_, &QTimer::timeout, this, [this] {
        // A write started by the timer has no caller to return a result to, so a failure is
        // reported through saveFailed.
        if (QString error; !save(&error))
            emit saveFailed(error);
    });
}

const CalloutHistory &HistoryKeeper::history() {
    if (!loaded_) {
        // loaded_ is set whether or not the read succeeds, so an unreadable file is tried only
        // once per window.
        loaded_ = true;
        HistoryLoad loaded = load_history(path_);
        history_ = std::move(loaded.history);
        // The history as read is kept apart, because save_history takes both it and the current
        // history.
        historyBase_ = history_;
        unreadable_ = loaded.error;
        if (!loaded.error.isEmpty())
            qWarning().noquote() << QStringLiteral(
                                        "Sorvik Wizard: history file %1 not read: %2; it is "
                                        "left as it is")
                                        .arg(path_, loaded.error);
    }
    // This runs on every call, so each publish recorded since the last call is in the history
    // before the history is returned.
    takePending();
    return history_;
}

void HistoryKeeper::record(const SymbolDocument::State &state, Origin origin) {
    const bool fromBuilder = origin == Origin::builder;
    // A builder publish replaces the entry only when the publish before it also came from a
    // builder and was less than settle_ms ago. A whole publish or endBuild() clears
    // lastFromBuilder_, so the next builder publish starts a new entry.
    const bool replace = fromBuilder && lastFromBuilder_ && lastRecorded_.isValid() &&
                         lastRecorded_.elapsed() < CalloutHistory::settle_ms;
    pending_.push_back({state, replace});
    lastRecorded_.start();
    lastFromBuilder_ = fromBuilder;
    if (!saveTimer_->isActive())
        saveTimer_->start();
    // Calling history() here takes in the queue at once, so an open pop-up shows the new callout
    // without waiting for the timer.
    if (popup_ && popup_->isVisible())
        popup_->showHistory(history(), unreadable_);
}

void HistoryKeeper::takePending() {
    // A publish that is no callout (a line typed by hand) ends a build.
    bool previousIsNewest = false;
    for (const Pending &p : pending_) {
        const QString callout = published_callout(p.state);
        if (callout.isEmpty()) {
            previousIsNewest = false;
            continue;
        }
        // A replace takes effect only when the previous pending item was a callout. For pending
        // [A, B(replace), empty, C(replace)], B gives way to A, the empty one breaks the chain,
        // and C is added as its own entry. The first item of a batch is always added as new. add()
        // returns whether anything changed, and that result is ORed into dirty_.
        dirty_ |= history_.add(callout, p.replace && previousIsNewest);
        previousIsNewest = true;
    }
    pending_.clear();
}

bool HistoryKeeper::save(QString *error) {
    // The timer is stopped so that a direct save, such as on closing, is not followed by a second
    // write from the timer.
    saveTimer_->stop();
    // Nothing published and nothing changed: the file is not even read.
    if (!loaded_ && pending_.empty())
        return true;
    // Loads the file if needed and takes in the queue, so dirty_ is up to date before it is
    // tested.
    history();
    if (!dirty_)
        return true;
    if (!unreadable_.isEmpty()) {
        *error = tr("the file could not be read (%1), so it is not written over").arg(unreadable_);
        return false;
    }
    if (!save_history(path_, history_, historyBase_, error))
        return false;
    dirty_ = false;
    return true;
}

void HistoryKeeper::changed() {
    // The pop-up has already changed history_ directly, and no add() call reported it, so the
    // change is marked here.
    dirty_ = true;
    if (QString error; !save(&error))
        emit saveFailed(error);
    // changed() is called only from the pop-up's lambdas, so popup_ exists here.
    popup_->showHistory(history_, unreadable_);
}

void HistoryKeeper::showStandard(check::Standard standard) {
    // The standard is kept so that a pop-up created later starts with it.
    standard_ = standard;
    if (popup_)
        popup_->showStandard(standard);
}

void HistoryKeeper::showPopup() {
    // The queue is taken in first, so the newest publishes are listed.
    history();
    if (!popup_) {
        popup_ = new HistoryPopup(window_);
        popup_->showStandard(standard_);
        // The connections are made once, when the pop-up is created. Indexes from the pop-up are
        // positions in history_, which is changed in place and then saved through changed().
        connect(popup_, &HistoryPopup::calloutChosen, this, &HistoryKeeper::calloutChosen);
        connect(popup_, &HistoryPopup::favouriteChanged, this,
                [this](std::size_t index, bool favourite, const QString &name) {
                    history_.setFavourite(index, favourite, name);
                    changed();
                });
        connect(popup_, &HistoryPopup::removeAsked, this, [this](std::size_t index) {
            history_.remove(index);
            changed();
        });
    }
    popup_->showHistory(history_, unreadable_);
    popup_->show();
    popup_->raise();
    popup_->activateWindow();
}
