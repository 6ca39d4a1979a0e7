// The Weld page: the welding symbol's ends, weld symbol and the four texts
// beside it, the rule check's findings and, behind "More", each side's weld
// with its dimensions, the tail text and ISO's dashed line. It announces every
// change as one WeldSelection.
#pragma once

#include "frame_check.h"
#include "weld.h"

#include <QWidget>

class FindingLabel;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class PopupComboBox;

class WeldPage : public QWidget {
    Q_OBJECT
public:
    explicit WeldPage(QWidget *parent = nullptr);

    WeldSelection selection() const;
    // Shows a selection without announcing it.
    void showSelection(const WeldSelection &weld);
    void showFindings(const std::vector<check::Finding> &findings);
    // The dashed line is ISO 2553's: its choice is shown under ISO only.
    void showStandard(check::Standard standard);
    // A welding symbol in words that cannot be read: its message stands where
    // the findings are until the entry or the symbol changes.
    void showEntryError(const QString &message);
    // The quick entry takes the keys, its callout selected to be typed over.
    void focusQuickEntry();
    // The page's own quick entry, whose Ctrl+Z is the document's.
    QLineEdit *quickEntry() const { return quickEntry_; }
    QList<QWidget *> tabChain() const;
    // The four text fields, each side's dimensions and the tail text.
    QList<QWidget *> typingFields() const;

signals:
    // A list closed, a key released in a text field, or a field edited
    // without keys (a paste by the mouse, a drop).
    void selectionChanged(const WeldSelection &weld);
    // After a list's change: the line takes the keys again.
    void listClosed();
    // Enter in the Weld page's quick entry.
    void calloutEntered(const QString &callout);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void describeControls();
    void buildSidesPanel();
    // Reads the side's list and dimensions field into shown_; a field that
    // cannot be read keeps the side as it was and says why.
    void readSide(int side);
    void readTailText();
    // Announces the selection when a control changed it.
    void announce(const WeldSelection &before);

    PopupComboBox *front_, *type_, *end_;
    QLineEdit *texts_[4]; // before above, before below, after above, after below
    QLineEdit *quickEntry_;
    FindingLabel *findings_;
    std::vector<check::Finding> shownFindings_;
    QToolButton *more_;
    QWidget *sidesPanel_;
    QComboBox *sideKinds_[2]; // arrow side, other side
    QLineEdit *sideDimensions_[2];
    QLineEdit *tailText_;
    QLabel *dashedLabel_;
    QComboBox *dashedLine_;
    // The selection last shown, with the changes of the panel's controls:
    // the lists and the four texts are read from their controls.
    WeldSelection shown_;
    bool keyHeld_ = false; // between a key's press and release in a field
};
