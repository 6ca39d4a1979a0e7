// History and Favourites: the callouts put on the clipboard, favourites
// first, each drawn in the symbol font above its text form. Enter or a
// double click puts one back into the builder; a favourite is pinned with
// an optional name.
#pragma once

#include "callout_history.h"
#include "finding.h"

#include <QDialog>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class HistoryPopup : public QDialog {
    Q_OBJECT
public:
    explicit HistoryPopup(QWidget *parent = nullptr);

    // Shows `history`, the most recent entry current; `problem` says why the
    // history file is not read or written, if it is not.
    void showHistory(const CalloutHistory &history, const QString &problem);
    // The standard each entry's tool tip explains its callout under.
    void showStandard(check::Standard standard) { standard_ = standard; }

signals:
    void calloutChosen(const QString &callout);
    void favouriteChanged(std::size_t index, bool favourite, const QString &name);
    void removeAsked(std::size_t index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void entryShown();
    std::size_t currentEntry() const;
    void chooseCurrent();
    void pinCurrent();

    QListWidget *list_;
    QCheckBox *favourite_;
    QLineEdit *name_;
    QPushButton *use_, *remove_;
    QLabel *problem_;
    bool showing_ = false;
    std::vector<std::size_t> rowEntries_; // each row's index in the history

    check::Standard standard_ = check::Standard::AsmeY14_5_2018;
};

// The lines of the symbol font that draw `callout` (a composite frame's
// two lines), or nothing when it cannot be read.
QStringList callout_glyph_lines(const QString &callout);
