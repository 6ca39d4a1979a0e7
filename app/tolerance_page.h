// The Tolerance page: the frame builder's lists, check box and tolerance
// field, the composite symbol's list, the quick entry of a callout in the
// text form and the rule check's findings. It shows a selection and announces
// the user's changes as one FrameSelection, an entered callout as its text.
#pragma once

#include "frame.h"
#include "frame_check.h"
#include "tolerance_frame.h"

#include <QWidget>

class FindingLabel;
class QCheckBox;
class QLineEdit;
class QToolButton;
class PopupComboBox;

class TolerancePage : public QWidget {
    Q_OBJECT
public:
    explicit TolerancePage(QWidget *parent = nullptr);

    FrameSelection selection() const;
    // Shows a line's selection and the composite symbol without announcing
    // them. A tolerance that differs from the field's takes the focus to the
    // field, as an edit of the field does.
    void showSelection(const FrameSelection &frame, char16_t compositeSymbol);
    // Clear puts the preset list back on its empty item too.
    void clearPreset();
    void setCompositeShown(bool shown);
    void showFindings(const std::vector<check::Finding> &findings);
    // Why the entered callout was not taken; shown until the entry or the frame changes.
    void showEntryError(const QString &message);
    // After a callout is taken: the entry keeps it, selected, and the keys.
    void entryTaken();
    // The quick entry takes the keys, its callout selected to be typed over.
    void focusQuickEntry();
    // The fields typed into, whose keys each make a step of their own.
    QList<QWidget *> typingFields() const;
    QWidget *quickEntry() const;
    // The page's controls in Tab order.
    QList<QWidget *> tabChain() const;

signals:
    void selectionChanged(const FrameSelection &frame);
    // A free-standing characteristic, or zero for the empty item.
    void compositeSymbolChosen(char16_t symbol);
    // Enter in the quick entry.
    void calloutEntered(const QString &callout);
    // The builder's selection with the More row's entries and datums, read.
    void entriesFrameBuilt(const frame_model::Frame &frame);

private:
    void describeControls();
    void toleranceEdited();
    void presetChosen();
    void announceSelection();
    bool moreInUse() const;
    // The builder's selection and the More row as one callout in words.
    QString moreWords() const;
    void buildWithMore();

    QToolButton *moreToggle_;
    QWidget *moreRow_;
    QLineEdit *moreEntries_, *moreDatums_;

    PopupComboBox *symbol_, *preset_, *condition_, *composite_;
    PopupComboBox *datums_[3], *modifiers_[3];
    QCheckBox *diameter_;
    QLineEdit *tolerance_, *quickEntry_;
    QWidget *compositeGroup_;
    FindingLabel *findings_;
    std::vector<check::Finding> shownFindings_;
};
