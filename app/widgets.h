// Small controls the main window needs beyond what Qt offers as it is.
#pragma once

#include "frame_check.h"
#include "work_limits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QValidator>
#include <functional>
#include <vector>

class QAbstractItemView;
class QLineEdit;

// A drop-down list that announces every close of its pop-up, also when the
// choice did not change, and however the pop-up closed. A pick is announced
// once it is in place, so receivers see the item the user just picked; any
// other close before the next user event. A choice made without the pop-up
// (mouse wheel, arrow keys) is announced the same way, so a line built from
// the lists never disagrees with what they show.
// The pop-up is built when first shown: Qt builds it as soon as the list gets
// a font, and start-up would pay for a dozen pop-ups not yet opened.
class PopupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit PopupComboBox(QWidget *parent = nullptr);
    // The open list shows each item's name beside it (symbol_names.h).
    void showNamesInList() { namesInList_ = true; }
    // The pop-up shows its items in a view `make` builds, when first shown.
    void setPopupView(std::function<QAbstractItemView *()> make) { makeView_ = std::move(make); }
    void showPopup() override;
    void hidePopup() override;

signals:
    void popupClosed();
    // The pop-up is built, its view and names in place, just before it first shows.
    void popupBuilt();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void announceAfterClose();
    void buildPopup();

    bool popupBuilt_ = false;
    bool namesInList_ = false;
    std::function<QAbstractItemView *()> makeView_;
    bool hiding_ = false;  // inside hidePopup()
    bool pending_ = false; // a close is still to be announced
};

// A tab control whose tabs have fixed widths and one fixed height.
class TabControl : public QTabWidget {
    Q_OBJECT
public:
    TabControl(int tabHeight, QWidget *parent);
    // Adds a page whose tab is `tabWidth` wide.
    void addPage(QWidget *page, const QString &caption, int tabWidth);
    // Shows or hides a page's tab. A hidden tab is also disabled, since QTabBar's
    // wheel and arrow-key navigation would otherwise still select it.
    void setPageShown(int index, bool shown);
    // Grows the control to the right and downwards until every page's controls
    // fit: the page layouts reach the control's edges, where the style draws a
    // frame. `also` is where controls still to be built will lie.
    void fitPages(const QRect &also = QRect());
};

// A check box whose caption wraps within the control's width.
class WrapCheckBox : public QCheckBox {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;

protected:
    void paintEvent(QPaintEvent *) override;
    bool hitButton(const QPoint &pos) const override;
};

// The rule check's findings for what a page builds: the first, with the sign
// of its severity, as much as fits (cut at a word, with "…"); the tool tip
// lists every finding, one a line. Empty when there is none.
class FindingLabel : public QLabel {
    Q_OBJECT
public:
    explicit FindingLabel(QWidget *parent = nullptr);
    void showFindings(const std::vector<check::Finding> &findings);
    // A message that is no finding of the rule check (an unreadable callout).
    void showMessage(const QString &message);
    // Every finding's sentence, as the tool tip lists them.
    QString fullText() const { return toolTip(); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fit();
    QString first_; // the first finding, whole
};

// The most characters an edit box holds: Qt's own limit for one-line edits,
// the callout length limit of the one table of limits.
inline constexpr int max_line_length = limits::callout_length;

// Refuses whole any edit that would make the text longer than max_line_length,
// where Qt would keep the part that fits and could cut a surrogate pair in two.
class LineLengthValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};

// Gives `edit` that limit; a refused edit raises its inputRejected signal.
void limitLineLength(QLineEdit *edit);
